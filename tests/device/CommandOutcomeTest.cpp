// The one reading of sense data and status that both transports use: fixed
// and descriptor format, every byte read only inside what came back, and
// which statuses count as success.
#include "device/CommandOutcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/device/ScsiStatusCodes.h"

namespace {

// Feeds made-up sense data, status bytes and data phases to SetSenseData and JudgeCommandOutcome
// and compares the record and the verdict that come out. Fixed and Descriptor build the two sense
// formats, which keep the key and the code bytes at different offsets. The tests first read sense
// alone, then judge it together with a status, and last add the count of bytes moved. Records are
// mostly filled with other sense beforehand, so that a field which is not overwritten shows up.
struct SenseCase {
    const char* name;
    std::vector<uint8_t> sense;
    size_t length;  // how many of the bytes came back
    uint8_t key, asc, ascq;
};

std::vector<uint8_t> Fixed(uint8_t responseCode, uint8_t keyByte, uint8_t asc, uint8_t ascq)
{
    // Byte 7 counts the bytes that follow the first eight, so 10 there agrees with the 18 bytes
    // built here.
    std::vector<uint8_t> sense(18, 0);
    sense[0] = responseCode;
    sense[2] = keyByte;
    sense[7] = 10;
    sense[12] = asc;
    sense[13] = ascq;
    return sense;
}

std::vector<uint8_t> Descriptor(uint8_t responseCode, uint8_t keyByte, uint8_t asc, uint8_t ascq)
{
    // An information descriptor follows the header, as drives may send one.
    return {responseCode, keyByte, asc, ascq, 0, 0, 0, 12, 0x00, 0x0A, 0x80, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78};
}

TEST(SenseData, EachFormatIsReadAtItsOwnOffsets)
{
    // The low seven bits of byte 0 pick the format, so 0xF2 is read like 0x72. The descriptor
    // format takes the key from the low four bits of byte 1, which makes 0xF6 a 6, while the fixed
    // format keeps byte 2 whole, so 0x25 stays 0x25. A field beyond the cut reads as zero: 13
    // bytes of fixed sense still contain byte 12 but not byte 13.
    const SenseCase cases[] = {
        {"fixed, current", Fixed(0x70, 0x02, 0x3A, 0x01), 18, 0x02, 0x3A, 0x01},
        {"fixed with the VALID bit", Fixed(0xF0, 0x05, 0x24, 0x00), 18, 0x05, 0x24, 0x00},
        {"fixed, deferred", Fixed(0x71, 0x03, 0x0C, 0x00), 18, 0x03, 0x0C, 0x00},
        {"fixed keeps the flags with the key", Fixed(0x70, 0x25, 0x24, 0x00), 18, 0x25, 0x24, 0x00},
        {"descriptor, current", Descriptor(0x72, 0x05, 0x24, 0x00), 20, 0x05, 0x24, 0x00},
        {"descriptor, deferred", Descriptor(0x73, 0x03, 0x0C, 0x02), 20, 0x03, 0x0C, 0x02},
        {"descriptor: reserved bits of byte 1 are not the key", Descriptor(0x72, 0xF6, 0x28, 0x00), 20, 0x06,
         0x28, 0x00},
        {"descriptor: bit 7 of the response code is reserved", Descriptor(0xF2, 0x02, 0x3A, 0x00), 20, 0x02, 0x3A,
         0x00},
        {"fixed, cut before byte 13", Fixed(0x70, 0x02, 0x3A, 0x01), 13, 0x02, 0x3A, 0x00},
        {"fixed, cut before byte 12", Fixed(0x70, 0x02, 0x3A, 0x01), 12, 0x02, 0x00, 0x00},
        {"fixed, cut before the key", Fixed(0x70, 0x02, 0x3A, 0x01), 2, 0x00, 0x00, 0x00},
        {"descriptor, cut before byte 3", Descriptor(0x72, 0x05, 0x24, 0x01), 3, 0x05, 0x24, 0x00},
        {"descriptor header alone", Descriptor(0x72, 0x05, 0x24, 0x01), 8, 0x05, 0x24, 0x01},
        {"nothing came back", Fixed(0x70, 0x02, 0x3A, 0x01), 0, 0x00, 0x00, 0x00},
    };
    for (const SenseCase& c : cases) {
        CCdCommandError record;
        record.SetSenseData(Fixed(0x70, 0x06, 0x29, 0x01).data());  // to be overwritten whole
        // Only length bytes exist: the rest of the vector is cut off.
        const std::vector<uint8_t> cameBack(c.sense.begin(), c.sense.begin() + c.length);
        record.SetSenseData(cameBack.data(), cameBack.size());
        EXPECT_EQ(record.m_senseKey, c.key) << c.name;
        EXPECT_EQ(record.m_asc, c.asc) << c.name;
        EXPECT_EQ(record.m_ascq, c.ascq) << c.name;
        // The record keeps the first 14 raw bytes and fills up with zeros. After a cut to 2 bytes
        // that means two received bytes and twelve zeros, and of the 20 descriptor bytes the last
        // six are dropped.
        std::vector<uint8_t> raw(cameBack.begin(), cameBack.begin() + std::min<size_t>(c.length, 14));
        raw.resize(14, 0);
        EXPECT_EQ(std::vector<uint8_t>(record.m_senseData, record.m_senseData + 14), raw) << c.name;
    }
}

TEST(SenseData, FourteenBytesAsBefore)
{
    const std::vector<uint8_t> sense = Fixed(0x70, 0x25, 0x24, 0x00);
    CCdCommandError record;
    // Called without a length, SetSenseData goes by the pointer alone, so the caller must supply
    // at least the 14 bytes that the record keeps.
    record.SetSenseData(sense.data());
    EXPECT_EQ(record.m_senseKey, 0x25);
    EXPECT_EQ(record.m_asc, 0x24);
    EXPECT_EQ(record.m_ascq, 0x00);
    EXPECT_EQ(std::vector<uint8_t>(record.m_senseData, record.m_senseData + 14),
              std::vector<uint8_t>(sense.begin(), sense.begin() + 14));

    // A null pointer clears the record whatever length comes with it, including the sense left by
    // the call above.
    record.SetSenseData(nullptr, 18);
    const CCdCommandError zero;
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof zero), 0) << "no sense at all";
}

TEST(CommandOutcome, OnlyGoodOrConditionMetWithoutAKeySucceeds)
{
    struct Case {
        uint8_t status;
        bool success;
    };
    const Case statuses[] = {
        {scsi_status::kGood, true},           {scsi_status::kConditionMet, true},
        {scsi_status::kCheckCondition, false}, {scsi_status::kBusy, false},
        {scsi_status::kReservationConflict, false}, {scsi_status::kTaskSetFull, false},
        {0x40, false},  // TASK ABORTED
    };
    // Key 0 means that the sense reports no error, even with a code byte set. The value 0x5D is
    // there to show that the record takes it over all the same.
    const std::vector<uint8_t> keyless = Fixed(0x70, 0x00, 0x5D, 0x00);
    const std::vector<uint8_t> notReady = Fixed(0x70, 0x02, 0x3A, 0x01);
    for (const Case& c : statuses) {
        CCdCommandError record;
        // The record starts out with another command's sense, which must be gone after a call
        // without any.
        record.SetSenseData(notReady.data());
        // With no sense and an empty data phase, the status decides by itself.
        EXPECT_EQ(JudgeCommandOutcome(c.status, nullptr, 0, DataPhase(), record) != FALSE, c.success) << int(c.status);
        const CCdCommandError zero;
        EXPECT_EQ(std::memcmp(&record, &zero, sizeof zero), 0) << "no sense: an all-zero record";

        EXPECT_EQ(JudgeCommandOutcome(c.status, keyless.data(), keyless.size(), DataPhase(), record) != FALSE, c.success)
            << int(c.status);
        EXPECT_EQ(record.m_asc, 0x5D) << "the sense that came is kept";

        // A key other than 0 makes the command fail even when the status is good, so the status
        // alone is not enough to call it a success.
        EXPECT_FALSE(JudgeCommandOutcome(c.status, notReady.data(), notReady.size(), DataPhase(), record)) << int(c.status);
        EXPECT_EQ(record.m_senseKey, 0x02);
    }
}

TEST(CommandOutcome, DataOutThatDidNotAllMoveIsARefusalAndDataInIsCountedAsItCame)
{
    struct Case {
        const char* name;
        DataPhase phase;
        uint8_t status;
        bool withSense;  // a keyless sense record, kept as it came
        bool success;
        uint32_t transferred;
    };
    // A phase is the direction, the bytes asked for and the bytes the driver says were moved. Data
    // out must move completely, so 511 of 512 fails under a good status, while data in may be
    // short, so 12 of 16 succeeds. The count is capped at what was asked for: 600 of 512 becomes
    // 512, and without a data phase a claim of 9 becomes 0.
    const Case cases[] = {
        {"data out, all of it", {kDataOut, 512, 512}, scsi_status::kGood, false, true, 512},
        {"data out, one byte short", {kDataOut, 512, 511}, scsi_status::kGood, false, false, 511},
        {"data out, half", {kDataOut, 512, 256}, scsi_status::kGood, false, false, 256},
        {"data out, none", {kDataOut, 512, 0}, scsi_status::kGood, false, false, 0},
        {"data out, half, with keyless sense", {kDataOut, 512, 256}, scsi_status::kGood, true, false, 256},
        {"data out, a driver that claims more", {kDataOut, 512, 600}, scsi_status::kGood, false, true, 512},
        {"data in, all of it", {kDataIn, 16, 16}, scsi_status::kGood, false, true, 16},
        {"data in, 12 of 16", {kDataIn, 16, 12}, scsi_status::kGood, false, true, 12},
        {"data in, none", {kDataIn, 16, 0}, scsi_status::kGood, false, true, 0},
        {"data in, a driver that claims more", {kDataIn, 16, 20}, scsi_status::kGood, false, true, 16},
        {"data in cut short and refused", {kDataIn, 16, 12}, scsi_status::kCheckCondition, false, false, 12},
        {"no data phase, whatever is claimed", {kDataNone, 0, 9}, scsi_status::kGood, false, true, 0},
    };
    const std::vector<uint8_t> keyless = Fixed(0x70, 0x00, 0x5D, 0x00);
    for (const Case& c : cases) {
        CCdCommandError record;
        record.SetSenseData(Fixed(0x70, 0x06, 0x29, 0x00).data());  // must not show through
        // Short data out is judged with and without keyless sense, since key 0 under a good status
        // must not hide the missing bytes.
        const BOOL result = c.withSense
            ? JudgeCommandOutcome(c.status, keyless.data(), keyless.size(), c.phase, record)
            : JudgeCommandOutcome(c.status, nullptr, 0, c.phase, record);
        EXPECT_EQ(result != FALSE, c.success) << c.name;
        // The count is checked for failures too: a refused read still reports the 12 bytes that
        // arrived.
        EXPECT_EQ(c.phase.Transferred(), c.transferred) << c.name;
        // A short write fails without a sense key being made up for it, so a caller can meet a
        // failure whose record is all zero.
        EXPECT_EQ(record.m_senseKey, 0) << c.name;
        EXPECT_EQ(record.m_asc, c.withSense ? 0x5D : 0x00) << c.name << ": the sense as received";
    }
}

}  // namespace
