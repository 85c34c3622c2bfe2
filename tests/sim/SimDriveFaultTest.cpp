// Injected faults: chosen by operation code and occurrence, each kind ending
// its command its own way (and logged so); and the sense bytes of a refusal
// in either format.
#include "sim/SimDrive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sim/SimLog.h"
#include "tests/device/ScsiStatusCodes.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using namespace sim_test;

// Occurrences count from 1. The defaults give CHECK CONDITION with empty sense, so a kind that
// brings its own sense needs no further arguments; another status such as BUSY goes last.
SimFault FaultOn(uint8_t opcode, int occurrence, SimFaultKind kind, SimSense sense = {},
                 uint8_t status = scsi_status::kCheckCondition)
{
    SimFault fault;
    fault.opcode = opcode;
    fault.occurrence = occurrence;
    fault.kind = kind;
    fault.sense = sense;
    fault.status = status;
    return fault;
}

// The sense that the tests inject as {0x04, 0x44, 0x00}. It differs from the refusals for a
// missing disc or a bad packet, so a command that ends with it was struck by the fault.
constexpr Sense kHardwareError = {0x04, 0x44, 0x00};

TEST(SimSense, BytesAreTheFixedFormat)
{
    // The first byte holds the sense key with its flags: 0x25 is key 5 and the ILI bit 0x20. The
    // fixed format keeps both in byte 2, while the descriptor format below is left with 0x05.
    const SimSense sense = {0x25, 0x24, 0x01};
    std::vector<uint8_t> expected(18, 0);
    expected[0] = 0x70;
    expected[2] = 0x25;
    // The additional length counts what follows byte 7, so 18 bytes give 18 - 8 = 10.
    expected[7] = 10;
    expected[12] = 0x24;
    expected[13] = 0x01;
    EXPECT_EQ(sense.Bytes(), expected);
    // The descriptor format has no flag bits beside the key.
    EXPECT_EQ(sense.DescriptorBytes(), (std::vector<uint8_t>{0x72, 0x05, 0x24, 0x01, 0, 0, 0, 0}));
}

TEST(SimSense, DriveCanAnswerInDescriptorFormat)
{
    CSimDrive drive;  // empty: TEST UNIT READY is refused
    drive.descriptorSense = true;
    // Six zero bytes are a TEST UNIT READY packet. The temporary vector lives until the end of the
    // whole statement, so its pointer stays valid during Execute.
    const SimOutcome outcome = drive.Execute(kDataNone, std::vector<uint8_t>(6, 0).data(), 6, nullptr, 0);
    // A refusal is still an answer: the command counts as delivered and its failure is told by the
    // status.
    EXPECT_TRUE(outcome.delivered);
    EXPECT_EQ(outcome.status, scsi_status::kCheckCondition);
    EXPECT_EQ(outcome.sense, (std::vector<uint8_t>{0x72, 0x02, 0x3A, 0x01, 0, 0, 0, 0}));
}

// A loaded drive: without a fault every command below completes.
class Faults : public LoadedDrive {};

TEST_F(Faults, StrikeOnlyTheChosenOccurrence)
{
    Drive().AddFault(FaultOn(0x00, 2, SimFaultKind::Sense, {0x04, 0x44, 0x00}));
    EXPECT_EQ(TestUnitReady(), kNoSense);
    EXPECT_EQ(TestUnitReady(), kHardwareError);
    EXPECT_EQ(TestUnitReady(), kNoSense);
    // The struck command counts as well, so a fault does not shift the numbering of later
    // occurrences.
    EXPECT_EQ(Drive().GetCommandCount(0x00), 3);
}

TEST_F(Faults, OccurrencesAreCountedPerOperationCode)
{
    // Both INQUIRY forms share the operation code: the second INQUIRY is the standard one.
    Drive().AddFault(FaultOn(0x12, 2, SimFaultKind::Sense, {0x04, 0x44, 0x00}));
    std::vector<uint8_t> data(36);
    EXPECT_EQ(Outcome([&] { command.VendorInquiry(data.data(), 36); }), kNoSense);
    // These two commands must not advance the INQUIRY count; with one shared counter the fault
    // would have struck the first of them.
    EXPECT_EQ(TestUnitReady(), kNoSense);
    EXPECT_EQ(TestUnitReady(), kNoSense);
    EXPECT_EQ(Outcome([&] { command.Inquiry(data.data(), 36); }), kHardwareError);
    EXPECT_EQ(Drive().GetCommandCount(0x12), 2);
    EXPECT_EQ(Drive().GetCommandCount(0x00), 2);
}

TEST_F(Faults, FirstAddedOfTwoForTheSameCommandCounts)
{
    // Both faults name the first TEST UNIT READY. The second kind would leave no sense behind, so
    // finding the hardware error shows that the earlier entry was used.
    Drive().AddFault(FaultOn(0x00, 1, SimFaultKind::Sense, {0x04, 0x44, 0x00}));
    Drive().AddFault(FaultOn(0x00, 1, SimFaultKind::NoSense));
    EXPECT_EQ(TestUnitReady(), kHardwareError);
}

TEST(FaultKinds, EachEndsTheCommandItsOwnWay)
{
    struct Case {
        const char* name;
        SimFault fault;
        // Fourteen bytes reach as far as byte 13, the last of the sense code. An empty initializer
        // makes them all zero, which is the record expected when no sense arrives.
        uint8_t senseBytes[14];  // the record afterwards
        const char* logged;      // the outcome in the machine's log
    };
    // The kind and the status are independent: Sense with BUSY still fills the record, while
    // Status leaves it empty even for CHECK CONDITION. The log keeps the flags in the first
    // number, so 0x25 appears as 25 and not as 5.
    const Case cases[] = {
        {"sense", FaultOn(0x4A, 1, SimFaultKind::Sense, {0x05, 0x26, 0x00}),
         {0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x26, 0x00}, "CHECK CONDITION 5/26/00"},
        {"sense with flags", FaultOn(0x4A, 1, SimFaultKind::Sense, {0x25, 0x24, 0x00}),
         {0x70, 0, 0x25, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x00}, "CHECK CONDITION 25/24/00"},
        {"ILI only", FaultOn(0x4A, 1, SimFaultKind::IliOnly),
         {0x70, 0, 0x20, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x00, 0x00}, "CHECK CONDITION 20/00/00"},
        {"no sense", FaultOn(0x4A, 1, SimFaultKind::NoSense), {}, "no answer"},
        {"CHECK CONDITION without sense", FaultOn(0x4A, 1, SimFaultKind::Status), {},
         "CHECK CONDITION"},
        {"BUSY", FaultOn(0x4A, 1, SimFaultKind::Status, {}, scsi_status::kBusy), {}, "STATUS 0x08"},
        {"BUSY with sense", FaultOn(0x4A, 1, SimFaultKind::Sense, {0x02, 0x04, 0x01}, scsi_status::kBusy),
         {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x04, 0x01}, "STATUS 0x08 2/04/01"},
    };
    for (const Case& c : cases) {
        CSimDrive drive;
        drive.AddFault(c.fault);
        CSimTransport faulty({drive});
        ASSERT_TRUE(faulty.SelectDevice(0));
        // A refusal first, so that an all-zero record afterwards is not the initial one.
        const uint8_t unknown[6] = {0xFF};
        // Operation code 0xFF differs from 0x4A, so this command does not use up the first
        // occurrence that the fault is waiting for.
        ASSERT_FALSE(faulty.ExecutePacket(kDataNone, unknown, 6, nullptr, 0));

        std::vector<uint8_t> data(8, 0xEE);
        const uint8_t eventStatus[10] = {0x4A, 0x01, 0, 0, 0x10, 0, 0, 0, 8, 0};
        EXPECT_FALSE(faulty.ExecutePacket(kDataIn, eventStatus, 10, data.data(), 8)) << c.name;
        const CCdCommandError record = faulty.GetCommandError();
        EXPECT_EQ(std::memcmp(record.m_senseData, c.senseBytes, 14), 0) << c.name;
        // The recorded key is the whole of byte 2 with its flags, not the lower four bits: "ILI
        // only" gives 0x20 here.
        EXPECT_EQ(record.m_senseKey, c.senseBytes[2]) << c.name;
        EXPECT_EQ(record.m_asc, c.senseBytes[12]) << c.name;
        // The transport itself is called here, without the command device that clears missing
        // bytes, so an untouched buffer keeps its fill.
        EXPECT_EQ(data, std::vector<uint8_t>(8, 0xEE)) << c.name << ": no data moves";
        // The faulted command was the last one sent, so its entry is at the end of the log, after
        // the refusal of 0xFF.
        EXPECT_EQ(MakeSimCommandRecord(faulty.Log().back()).outcome, c.logged) << c.name;
    }
}

TEST_F(Faults, StrikeExemptCommandsAndLeaveTheUnitAttentionPending)
{
    // The attention is pending before either fault strikes. GET CONFIGURATION is exempt from the
    // attention but not from a fault. The first TEST UNIT READY ends with its fault and does not
    // use up the attention, which the second then reports; the third completes.
    Drive().SetUnitAttention(0x29, 0x00);
    Drive().AddFault(FaultOn(0x00, 1, SimFaultKind::Sense, {0x04, 0x44, 0x00}));
    Drive().AddFault(FaultOn(0x46, 1, SimFaultKind::Sense, {0x04, 0x44, 0x00}));
    std::vector<uint8_t> data(16);
    EXPECT_EQ(Outcome([&] { command.GetConfiguration(data.data(), 16, 2, 3); }), kHardwareError);
    EXPECT_EQ(TestUnitReady(), kHardwareError);
    EXPECT_TRUE(Drive().HasUnitAttention());
    EXPECT_EQ(TestUnitReady(), kPowerOn);
    EXPECT_EQ(TestUnitReady(), kNoSense);
}

}  // namespace
