// The simulated drive's answers to each command the program sends, and its
// refusals, read at the byte offsets that SPC and MMC give them.
#include "sim/SimDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sim/SimTestSupport.h"

namespace {

using namespace sim_test;

// Fill value put into buffers before a command, so that zero bytes sent by the drive still count
// as written. An answer whose last byte happened to be 0xEE would be measured short.
constexpr uint8_t kSentinel = 0xEE;

// Takes exactly length bytes and does not stop at a zero byte, so the padding spaces take part in
// the comparisons. Offset plus length must lie within data; nothing here checks it.
std::string Text(const std::vector<uint8_t>& data, size_t offset, size_t length)
{
    return std::string(reinterpret_cast<const char*>(data.data() + offset), length);
}

// How many bytes of a sentinel-filled buffer the drive wrote: up to the last
// byte that differs from the sentinel.
size_t WrittenLength(const std::vector<uint8_t>& data)
{
    size_t written = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        // The scan runs to the end instead of stopping at the first sentinel, so a 0xEE in the
        // middle of an answer does not cut the count. An untouched buffer gives 0.
        if (data[i] != kSentinel)
            written = i + 1;
    }
    return written;
}

struct MediumCase {
    const char* name;
    SimMedium medium;
};

// The order matters: tests keep their expected values in parallel arrays and loop over four
// indices, so a new state needs a new entry in each of those arrays and a new loop bound. In each
// pair the first flag is the disc, the second the open tray.
const MediumCase kMediumStates[] = {
    {"empty, tray closed", {false, false}},
    {"empty, tray open", {false, true}},
    {"disc on the open tray", {true, true}},
    {"disc loaded", {true, false}},
};

// --- INQUIRY ---

class Inquiry : public OneDrive {};

TEST_F(Inquiry, AnswersThirtySixBytesOfStandardData)
{
    std::vector<uint8_t> data(96);
    ASSERT_TRUE(command.Inquiry(data.data(), 96));
    EXPECT_EQ(data[0], 0x05) << "peripheral qualifier 0, device type 5";
    EXPECT_EQ(data[1] & 0x80, 0x80) << "RMB";
    // The field counts the bytes that follow byte 4, so an answer of 36 bytes gives 36 - 5 = 31.
    EXPECT_EQ(data[4], 31) << "additional length";
    EXPECT_EQ(Text(data, 8, 8), "KELM    ");
    EXPECT_EQ(Text(data, 16, 16), "RX-318K-P       ");
    EXPECT_EQ(Text(data, 32, 4), "D.AB");
    for (size_t i = 36; i < data.size(); ++i)
        ASSERT_EQ(data[i], 0) << "nothing past the 36 bytes, byte " << i;
}

TEST_F(Inquiry, EachFormReportsItsOwnIdentityPaddedAndCut)
{
    struct Case {
        SimIdentity identity;
        const char* vendor;
        const char* product;
        const char* revision;
    };
    // The fields are 8, 16 and 4 characters wide. Shorter names are filled with spaces and longer
    // ones cut: the ten letters of "ABCDEFGHIJ" lose two, and the 24 characters of the long
    // product name end after the sixteenth. A name that fits exactly has no terminator after it.
    const Case cases[] = {
        {{"KELM", "RX-318K-P", "D.AB"}, "KELM    ", "RX-318K-P       ", "D.AB"},
        {{"ABCDEFGHIJ", "PRODUCT-NAME-IS-TOO-LONG", "1.234"},
         "ABCDEFGH", "PRODUCT-NAME-IS-", "1.23"},
        {{"", "", ""}, "        ", "                ", "    "},
        {{"VENDOR8C", "SIXTEEN-CHARS-OK", "REV4"}, "VENDOR8C", "SIXTEEN-CHARS-OK", "REV4"},
    };
    const SimIdentity other = {"OTHER", "SOME DRIVE", "0001"};
    for (const Case& c : cases) {
        for (bool vendorForm : {false, true}) {
            // The form that is not being asked gets a different identity, so a drive that mixed up
            // the two would answer "OTHER" and fail.
            Drive().standardIdentity = vendorForm ? other : c.identity;
            Drive().vendorIdentity = vendorForm ? c.identity : other;
            std::vector<uint8_t> data(36);
            if (vendorForm)
                command.VendorInquiry(data.data(), 36);
            else
                command.Inquiry(data.data(), 36);
            const std::string form = vendorForm ? "control byte 0x80" : "standard";
            EXPECT_EQ(Text(data, 8, 8), c.vendor) << form;
            EXPECT_EQ(Text(data, 16, 16), c.product) << form;
            EXPECT_EQ(Text(data, 32, 4), c.revision) << form;
        }
    }
}

TEST_F(Inquiry, SendsAtMostTheAllocationLengthAndTheBuffer)
{
    struct Case {
        uint8_t allocation;
        uint32_t bufferLength;
        size_t written;
    };
    // The expected count is the smallest of the 36 bytes the drive has, the allocation length and
    // the buffer length: 255 and 96 give 36, while 5 and 4 give 4. An allocation length of 0 is a
    // success that moves nothing.
    const Case cases[] = {
        {36, 96, 36}, {20, 96, 20}, {255, 96, 36}, {36, 10, 10}, {5, 4, 4}, {0, 96, 0},
    };
    for (const Case& c : cases) {
        // Larger than the longest buffer length passed (96), so a write past the announced length
        // lands inside the vector and shows up in WrittenLength.
        std::vector<uint8_t> data(128, kSentinel);
        // Sent as a raw packet because the allocation length in byte 4 must differ from the length
        // of the buffer, which command.Inquiry takes as one number.
        EXPECT_TRUE(Send({0x12, 0, 0, 0, c.allocation, 0}, kDataIn, data.data(), c.bufferLength));
        EXPECT_EQ(WrittenLength(data), c.written)
            << "allocation " << int(c.allocation) << ", buffer " << c.bufferLength;
    }
}

TEST_F(Inquiry, RefusesVitalProductDataPages)
{
    std::vector<uint8_t> data(36, kSentinel);
    // Bit 0 of byte 1 asks for a vital product data page, and byte 2 names it. The allocation
    // length leaves room for 36 bytes, so the count of 0 below comes from the refusal.
    EXPECT_FALSE(Send({0x12, 0x01, 0x80, 0, 36, 0}, kDataIn, data.data(), 36));
    EXPECT_EQ(SenseOf(transport.GetCommandError()), kInvalidField);
    EXPECT_EQ(WrittenLength(data), 0u);
}

// --- TEST UNIT READY ---

class TestUnitReady : public OneDrive {};

TEST_F(TestUnitReady, IsReadyOnlyWithADiscLoaded)
{
    // In the order of kMediumStates. A disc lying on the open tray gives the same answer as an
    // open tray without one, because it cannot be read there.
    const Sense expected[] = {kNoDiscTrayClosed, kNoDiscTrayOpen, kNoDiscTrayOpen, kNoSense};
    for (size_t i = 0; i < 4; ++i) {
        Drive().SetMedium(kMediumStates[i].medium);
        EXPECT_EQ(Outcome([&] { command.TestUnitReady(); }), expected[i]) << kMediumStates[i].name;
    }
}

// --- GET EVENT STATUS NOTIFICATION ---

class EventStatus : public OneDrive {};

TEST_F(EventStatus, ReportsTheMediaStatusOfEachState)
{
    // A disc on the open tray is not present in the drive.
    const uint8_t expectedStatus[] = {0x00, 0x01, 0x01, 0x02};
    for (size_t i = 0; i < 4; ++i) {
        Drive().SetMedium(kMediumStates[i].medium);
        std::vector<uint8_t> data(8);
        // The request is a bit mask, 0x10 being 1 << 4, whereas the answer names the class by its
        // number, 4, in byte 2.
        ASSERT_TRUE(command.GetEventStatusNotification(data.data(), 8, 0x10));
        // The length leaves out its own two bytes: an answer of 8 bytes says 6.
        EXPECT_EQ(data[0] << 8 | data[1], 6) << "event descriptor length";
        EXPECT_EQ(data[2], 0x04) << "media class, an event is available";
        EXPECT_NE(data[3] & 0x10, 0) << "media class supported";
        // Bit 0 of the status means that the tray is open, bit 1 that a medium is present, so the
        // loaded drive answers 0x02 and both open trays 0x01.
        EXPECT_EQ(data[5], expectedStatus[i]) << kMediumStates[i].name;
    }
}

TEST_F(EventStatus, RequestWithoutMediaClassGetsTheHeaderAlone)
{
    std::vector<uint8_t> data(16, kSentinel);
    // Byte 4 asks for a class other than media, and bit 0 of byte 1 keeps the request polled, so
    // it is answered and not refused. The answer is the 4-byte header, whose length field again
    // leaves out its own two bytes and says 2.
    ASSERT_TRUE(Send({0x4A, 0x01, 0, 0, 0x02, 0, 0, 0, 16, 0}, kDataIn, data.data(), 16));
    EXPECT_EQ(WrittenLength(data), 4u);
    EXPECT_EQ(data[0] << 8 | data[1], 2) << "event descriptor length";
    EXPECT_NE(data[2] & 0x80, 0) << "no event available";
}

TEST_F(EventStatus, SendsAtMostTheAllocationLength)
{
    std::vector<uint8_t> data(16, kSentinel);
    // The allocation length in byte 8 is 4 while the buffer offers 16, so the cut after the header
    // can come only from the packet.
    ASSERT_TRUE(Send({0x4A, 0x01, 0, 0, 0x10, 0, 0, 0, 4, 0}, kDataIn, data.data(), 16));
    EXPECT_EQ(WrittenLength(data), 4u);
}

TEST_F(EventStatus, DriveCanCutItsAnswerShort)
{
    // Five bytes end with the event code in byte 4. With a disc on the open tray the status in
    // byte 5 would have been 0x01, so the 0x00 found there shows that the drive's value never
    // arrived.
    Drive().eventAnswerLimit = 5;
    Drive().SetMedium({true, true});
    std::vector<uint8_t> data(16, kSentinel);
    ASSERT_TRUE(command.GetEventStatusNotification(data.data(), 8, 0x10));
    EXPECT_EQ(data[4], 0x00) << "the event code arrived";
    EXPECT_EQ(data[5], 0x00) << "the media status did not: the command device cleared it";
    // Byte 8 is the first one past the length passed, so the clearing must stop before it.
    EXPECT_EQ(data[8], kSentinel);
}

TEST_F(EventStatus, DriveCanAnswerWithGivenBytes)
{
    // One byte more than the request allows: the trailing 0x99 would make WrittenLength return 9
    // if the answer were not cut to 8.
    Drive().eventAnswer = {0x00, 0x06, 0x01, 0x10, 0x00, 0x02, 0x00, 0x00, 0x99};
    std::vector<uint8_t> data(16, kSentinel);
    ASSERT_TRUE(Send({0x4A, 0x01, 0, 0, 0x10, 0, 0, 0, 8, 0}, kDataIn, data.data(), 16));
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 8),
              std::vector<uint8_t>(Drive().eventAnswer.begin(), Drive().eventAnswer.begin() + 8));
    EXPECT_EQ(WrittenLength(data), 8u) << "cut to the allocation length";
    // The flag decides whether the packet asks for a polled answer. Clearing it leads to the
    // refusal even though eventAnswer is still set, so the check of the packet comes before the
    // prepared bytes.
    command.m_polled = 0;
    EXPECT_EQ(Outcome([&] { command.GetEventStatusNotification(data.data(), 8, 0x10); }), kInvalidField)
        << "still only when polled";
}

TEST_F(EventStatus, RefusesTheAsynchronousForm)
{
    command.m_polled = 0;
    std::vector<uint8_t> data(8);
    EXPECT_EQ(Outcome([&] { command.GetEventStatusNotification(data.data(), 8, 0x10); }),
              kInvalidField);
}

TEST_F(EventStatus, DriveWithoutTheCommandRefusesIt)
{
    // The refusal differs from that of the asynchronous form: the operation code itself is unknown
    // here, not a field of the packet.
    Drive().eventStatusRefused = true;
    std::vector<uint8_t> data(8);
    EXPECT_EQ(Outcome([&] { command.GetEventStatusNotification(data.data(), 8, 0x10); }),
              kInvalidOpcode);
}

// --- MODE SENSE(10) ---

class ModeSense : public OneDrive {};

TEST_F(ModeSense, MediumTypeSaysTheState)
{
    // A value unlike 0x70 and 0x71, so it is clear that the setting shows through only in the
    // loaded state and that the other three ignore it.
    Drive().discMediumType = 0x12;
    const uint8_t expectedType[] = {0x70, 0x71, 0x71, 0x12};
    for (size_t i = 0; i < 4; ++i) {
        Drive().SetMedium(kMediumStates[i].medium);
        std::vector<uint8_t> data(8);
        ASSERT_TRUE(command.ModeSense10(data.data(), 8, 0x01));
        EXPECT_EQ(data[2], expectedType[i]) << kMediumStates[i].name;
    }
}

TEST_F(ModeSense, EightBytesGiveTheHeaderOfTheWholeAnswer)
{
    std::vector<uint8_t> data(32, kSentinel);
    ASSERT_TRUE(Send({0x5A, 0, 0x01, 0, 0, 0, 0, 0, 8, 0}, kDataIn, data.data(), 32));
    EXPECT_EQ(WrittenLength(data), 8u);
    // The length describes the whole answer, not the 8 bytes that travelled: 6 more header bytes
    // and a page of 12 make 18. A caller can thus learn from a short request how much to ask for.
    EXPECT_EQ(data[0] << 8 | data[1], 18) << "mode data length: header rest and the page";
    EXPECT_EQ(data[6] << 8 | data[7], 0) << "no block descriptors";
}

TEST_F(ModeSense, PageFollowsWhenThereIsRoom)
{
    // Page code 0x3F asks for all pages. The drive has just one, so both requests give the same 20
    // bytes: 8 of header, 2 of page header and 10 of page.
    for (uint8_t page : {0x01, 0x3F}) {
        std::vector<uint8_t> data(64, kSentinel);
        ASSERT_TRUE(Send({0x5A, 0, page, 0, 0, 0, 0, 0, 64, 0}, kDataIn, data.data(), 64));
        EXPECT_EQ(WrittenLength(data), 20u) << "page " << int(page);
        // The mask removes the two upper bits, which are not part of the page code.
        EXPECT_EQ(data[8] & 0x3F, 0x01) << "read error recovery page";
        EXPECT_EQ(data[9], 10) << "page length";
    }
}

TEST_F(ModeSense, RefusesWhatTheDriveDoesNotHave)
{
    std::vector<uint8_t> data(64);
    EXPECT_EQ(Outcome([&] { command.ModeSense10(data.data(), 64, 0x2A); }), kInvalidField);
    // The top two bits of 0xC1 ask for saved values and the rest name page 1, which the drive does
    // have. The refusal is therefore about saving and has a sense code of its own.
    const Sense savingNotSupported = {0x05, 0x39, 0x00};
    EXPECT_EQ(Outcome([&] { command.ModeSense10(data.data(), 64, 0xC1); }), savingNotSupported);
}

// --- GET CONFIGURATION ---

class GetConfiguration : public OneDrive {};

TEST_F(GetConfiguration, RemovableMediumFeatureCarriesTheLoadingMechanism)
{
    // The drive must pass this byte on unchanged, whatever bits are set, so the list includes both
    // extremes, 0x00 and 0xFF.
    for (uint8_t byte12 : {0x29, 0x00, 0x20, 0xA9, 0xFF}) {
        Drive().removableMediumByte = byte12;
        std::vector<uint8_t> data(16);
        ASSERT_TRUE(command.GetConfiguration(data.data(), 16, 2, 3));
        // The data length leaves out its own four bytes: 8 of header and 8 of descriptor make 16,
        // less 4 gives 12.
        EXPECT_EQ(data[0] << 24 | data[1] << 16 | data[2] << 8 | data[3], 12) << "data length";
        EXPECT_EQ(data[8] << 8 | data[9], 0x0003) << "feature code";
        EXPECT_EQ(data[10] & 0x03, 0x03) << "persistent and current";
        EXPECT_EQ(data[11], 4) << "additional length";
        EXPECT_EQ(data[12], byte12);
    }
}

TEST_F(GetConfiguration, CurrentProfileFollowsTheDisc)
{
    std::vector<uint8_t> data(16);
    ASSERT_TRUE(command.GetConfiguration(data.data(), 16, 2, 3));
    EXPECT_EQ(data[6] << 8 | data[7], 0x0000) << "no profile without a disc";
    Drive().SetMedium({true, false});
    ASSERT_TRUE(command.GetConfiguration(data.data(), 16, 2, 3));
    EXPECT_EQ(data[6] << 8 | data[7], 0x0008) << "CD-ROM";
}

TEST_F(GetConfiguration, DescriptorComesOnlyWhenTheRequestCoversTheFeature)
{
    struct Case {
        uint8_t rt;
        uint16_t feature;
        size_t written;
    };
    // Type 2 wants the named feature alone, while types 0 and 1 want those from the named one
    // upwards. Feature 3 is thus covered by {0, 0x0000} but not by {0, 0x0004}. When it is not
    // covered, the 8-byte header comes alone and the command still succeeds.
    const Case cases[] = {
        {2, 0x0003, 16}, {2, 0x0001, 8}, {2, 0x001E, 8}, {0, 0x0000, 16},
        {1, 0x0003, 16}, {0, 0x0004, 8}, {1, 0xFFFF, 8},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data(64, kSentinel);
        const uint8_t hi = static_cast<uint8_t>(c.feature >> 8);
        const uint8_t lo = static_cast<uint8_t>(c.feature);
        ASSERT_TRUE(Send({0x46, c.rt, hi, lo, 0, 0, 0, 0, 64, 0}, kDataIn, data.data(), 64));
        EXPECT_EQ(WrittenLength(data), c.written) << "rt " << int(c.rt) << " feature " << c.feature;
        // Looking at the lowest byte of the length is enough, since these answers are far shorter
        // than 256 bytes: 16 written gives 12, and 8 gives 4.
        EXPECT_EQ(data[3], c.written - 4) << "data length, rt " << int(c.rt);
    }
}

TEST_F(GetConfiguration, SendsAtMostTheAllocationLength)
{
    std::vector<uint8_t> data(64, kSentinel);
    // Thirteen bytes end exactly with byte 12, the loading mechanism, so the shortest request that
    // still carries it works.
    ASSERT_TRUE(Send({0x46, 2, 0, 3, 0, 0, 0, 0, 13, 0}, kDataIn, data.data(), 64));
    EXPECT_EQ(WrittenLength(data), 13u);
    EXPECT_EQ(data[12], 0x29);
}

TEST_F(GetConfiguration, DriveThatIgnoresTheRequestTypeSendsItsProfileListFirst)
{
    Drive().ignoresRequestType = true;
    Drive().SetMedium({true, false});
    std::vector<uint8_t> data(64, kSentinel);
    ASSERT_TRUE(command.GetConfiguration(data.data(), 16, 2, 3));
    // The length 0x24 is 36, the whole answer of 40 bytes less 4, although 16 are sent. Byte 12 is
    // now the high byte of a profile number and not the loading mechanism, so a reader must check
    // the feature code in bytes 8 and 9 before using it.
    const std::vector<uint8_t> first16 = {0x00, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, 0x08,
                                          0x00, 0x00, 0x03, 0x08, 0x00, 0x10, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 16), first16);
    EXPECT_EQ(WrittenLength(data), 16u) << "cut to the allocation length";

    // The whole answer: profile list, Core, Removable Medium.
    ASSERT_TRUE(Send({0x46, 0x02, 0, 0x03, 0, 0, 0, 0, 64, 0}, kDataIn, data.data(), 64));
    // The 40 bytes are 8 of header, 12 of profile list, 12 of Core and 8 of Removable Medium,
    // which puts the descriptors at offsets 8, 20 and 32.
    EXPECT_EQ(WrittenLength(data), 40u);
    EXPECT_EQ(data[16] << 8 | data[17], 0x0008) << "CD-ROM";
    EXPECT_EQ(data[18] & 0x01, 0x01) << "current";
    EXPECT_EQ(data[20] << 8 | data[21], 0x0001) << "Core";
    EXPECT_EQ(data[32] << 8 | data[33], 0x0003) << "Removable Medium";
    EXPECT_EQ(data[36], 0x29) << "its loading mechanism byte";

    Drive().SetMedium({true, true});
    ASSERT_TRUE(command.GetConfiguration(data.data(), 16, 2, 3));
    EXPECT_EQ(data[6] << 8 | data[7], 0x0000) << "no current profile without a loaded disc";
}

TEST_F(GetConfiguration, Refusals)
{
    std::vector<uint8_t> data(16);
    EXPECT_EQ(Outcome([&] { command.GetConfiguration(data.data(), 16, 3, 3); }), kInvalidField)
        << "request type 3 is reserved";
    Drive().getConfigurationRefused = true;
    EXPECT_EQ(Outcome([&] { command.GetConfiguration(data.data(), 16, 2, 3); }), kInvalidOpcode);
}

// --- PREVENT ALLOW MEDIUM REMOVAL, unknown commands (WRITE BUFFER: the loader tests) ---

class OtherCommands : public OneDrive {};

TEST_F(OtherCommands, PreventAllowMediumRemovalSetsTheLock)
{
    // The lock must be off at first, or the check after the command would prove nothing.
    EXPECT_FALSE(Drive().IsLocked());
    ASSERT_TRUE(command.PreventAllowMediumRemoval(1));
    EXPECT_TRUE(Drive().IsLocked());
    ASSERT_TRUE(command.PreventAllowMediumRemoval(0));
    EXPECT_FALSE(Drive().IsLocked());
}

TEST_F(OtherCommands, UnknownOperationCodesAreIllegalRequests)
{
    for (uint8_t opcode : {0x03, 0x1B, 0x25, 0x28, 0x43, 0x51, 0xBE, 0xFF}) {
        std::vector<uint8_t> data(32, kSentinel);
        // Byte 4 and byte 8 both hold 32, the two places where the commands above keep the low
        // byte of their allocation length. No data written then means that none was sent, not that
        // none was asked for.
        EXPECT_FALSE(Send({opcode, 0, 0, 0, 32, 0, 0, 0, 32, 0, 0, 0}, kDataIn, data.data(), 32));
        EXPECT_EQ(SenseOf(transport.GetCommandError()), kInvalidOpcode) << "opcode " << int(opcode);
        EXPECT_EQ(WrittenLength(data), 0u);
    }
}

}  // namespace
