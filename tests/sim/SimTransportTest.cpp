// The transport over simulated drives keeps the pass-through transport's
// contract: the device list, selection and opening, the record of the last
// packet, and the log of every packet as it arrived.
#include "sim/SimTransport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/device/SenseBytes.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using namespace sim_test;

// All zero, because the operation code of TEST UNIT READY is 0x00; the tests count it with
// GetCommandCount(0x00).
const uint8_t kTestUnitReady[6] = {};
// Byte 4 is the allocation length, 36 bytes, the size of the buffers passed with it.
const uint8_t kInquiry[6] = {0x12, 0, 0, 0, 36, 0};

// E: and G: open; F: cannot be opened; G: has LUN 1. All empty.
class Machine : public ::testing::Test {
protected:
    // The position in this list is the index the tests select by: 0 is E: with the default
    // settings, 1 is F:, 2 is G:. It is static because it runs while the fixture's members are
    // still being initialised.
    static std::vector<CSimDrive> Drives()
    {
        std::vector<CSimDrive> drives(3);
        drives[1].name = "F:";
        drives[1].canOpen = false;
        drives[2].name = "G:";
        drives[2].lun = 1;
        return drives;
    }

    BOOL SendTestUnitReady()
    {
        return transport.ExecutePacket(kDataNone, kTestUnitReady, 6, nullptr, 0);
    }

    // Leaves a non-zero record: TEST UNIT READY on an empty drive.
    void LeaveNotReadyRecord()
    {
        // Tests that expect a cleared record call this first, since a record that was zero already
        // would prove nothing. It also leaves E: selected and open, so another drive must be
        // selected afterwards. A failed ASSERT leaves only this helper, and the calling test goes
        // on.
        ASSERT_TRUE(transport.SelectDevice(0));
        ASSERT_FALSE(SendTestUnitReady());
        ASSERT_EQ(SenseOf(transport.GetCommandError()), kNoDiscTrayClosed);
    }

    // The test framework builds a new fixture for each test, so log, record, faults and selection
    // start afresh.
    CSimTransport transport{Drives()};
};

TEST_F(Machine, ConstructionListsEveryDriveWithTheFirstCurrentAndNoneOpen)
{
    EXPECT_EQ(transport.GetDeviceCount(), 3);
    EXPECT_EQ(transport.GetCurrentIndex(), 0);
    // The first drive is current from the start but not open, so a packet needs a SelectDevice
    // first.
    EXPECT_FALSE(transport.IsOpen());
    EXPECT_EQ(transport.GetDeviceName(), "E:");
    EXPECT_EQ(transport.GetLun(), 0);
    EXPECT_EQ(transport.GetTimeout(), 10);
    EXPECT_TRUE(IsAllZero(transport.GetCommandError()));
}

TEST_F(Machine, SelectionMakesCurrentAndOpens)
{
    ASSERT_TRUE(transport.SelectDevice(2));
    EXPECT_EQ(transport.GetCurrentIndex(), 2);
    EXPECT_TRUE(transport.IsOpen());
    EXPECT_EQ(transport.GetDeviceName(), "G:");
    EXPECT_EQ(transport.GetLun(), 1);
    // G: is empty, so the command fails, yet it still counts as having reached the drive.
    EXPECT_FALSE(SendTestUnitReady());
    EXPECT_EQ(transport.Drive(2).GetCommandCount(0x00), 1) << "the packet went to G:";
    EXPECT_EQ(transport.Drive(0).GetCommandCount(0x00), 0);
}

TEST_F(Machine, IndexAtOrPastTheCountChangesNothing)
{
    ASSERT_TRUE(transport.SelectDevice(2));
    // 3 is the first index past the list of 0 to 2. 0xFFFFFFFF would become -1 if the index were
    // compared as a signed number, and could then slip under the count.
    for (uint32_t index : {3u, 4u, 100u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(transport.SelectDevice(index)) << index;
        EXPECT_EQ(transport.GetCurrentIndex(), 2) << index;
        EXPECT_TRUE(transport.IsOpen()) << index;
    }
}

TEST_F(Machine, DriveThatCannotBeOpenedStaysCurrentAndClosed)
{
    LeaveNotReadyRecord();
    // Unlike an index past the count, a drive that fails to open does replace the current one, and
    // G: or E: does not stay open behind it.
    EXPECT_FALSE(transport.SelectDevice(1));
    EXPECT_EQ(transport.GetCurrentIndex(), 1);
    EXPECT_FALSE(transport.IsOpen());
    EXPECT_EQ(transport.GetDeviceName(), "F:");

    // A packet on a device that is not open fails as a whole.
    EXPECT_FALSE(SendTestUnitReady());
    // The record held 2/3A/01 from E: until now, so zeros here show that the failed packet cleared
    // it.
    EXPECT_TRUE(IsAllZero(transport.GetCommandError()));
    EXPECT_EQ(transport.Drive(1).GetCommandCount(0x00), 0) << "never reached the drive";

    EXPECT_TRUE(transport.SelectDevice(0));
    EXPECT_TRUE(transport.IsOpen());
}

TEST_F(Machine, PacketBeforeAnySelectionFailsAsAWhole)
{
    // The record was zero before this packet as well. Only the repeat after the rescan, which
    // starts from a non-zero record, shows the clearing.
    EXPECT_FALSE(SendTestUnitReady());
    EXPECT_TRUE(IsAllZero(transport.GetCommandError()));
    EXPECT_EQ(transport.Drive(0).GetCommandCount(0x00), 0);

    // A rescan closes the open device: the same again.
    LeaveNotReadyRecord();
    EXPECT_TRUE(transport.RescanDevices());
    EXPECT_FALSE(transport.IsOpen());
    EXPECT_EQ(transport.GetCurrentIndex(), 0);
    EXPECT_FALSE(SendTestUnitReady());
    EXPECT_TRUE(IsAllZero(transport.GetCommandError()));
}

TEST_F(Machine, EveryExecutedPacketRewritesTheRecord)
{
    // The refusal puts 2/3A/01 in the record, so the zeros after the INQUIRY can only come from
    // rewriting it.
    LeaveNotReadyRecord();
    std::vector<uint8_t> data(36);
    EXPECT_TRUE(transport.ExecutePacket(kDataIn, kInquiry, 6, data.data(), 36));
    EXPECT_TRUE(IsAllZero(transport.GetCommandError())) << "all zero after success";
}

TEST_F(Machine, RecordKeepsTheFirstFourteenSenseBytes)
{
    LeaveNotReadyRecord();
    const std::vector<uint8_t> bytes = SimSense{0x02, 0x3A, 0x01}.Bytes();
    // Fourteen bytes reach just far enough: the key is in byte 2, the ASC in byte 12 and the ASCQ
    // in byte 13.
    const CCdCommandError record = transport.GetCommandError();
    EXPECT_EQ(std::vector<uint8_t>(record.m_senseData, record.m_senseData + 14),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + 14));
}

TEST_F(Machine, SuccessOnlyWhenSenseByteTwoIsZero)
{
    SimFault keyless;  // GOOD, with sense data whose byte 2 is zero and an ASC
    keyless.opcode = 0x00;
    keyless.sense = {0x00, 0x5D, 0x00};
    keyless.status = scsi_status::kGood;
    SimFault ili;
    ili.opcode = 0x00;
    // The second TEST UNIT READY meets this fault, after the first has met the keyless one.
    ili.occurrence = 2;
    ili.kind = SimFaultKind::IliOnly;
    transport.Drive(0).AddFault(keyless);
    transport.Drive(0).AddFault(ili);
    ASSERT_TRUE(transport.SelectDevice(0));

    // The drive is empty and would refuse with 2/3A/01, so success shows that the fault gave the
    // answer. An ASC without a key does not make a failure.
    EXPECT_TRUE(SendTestUnitReady());
    EXPECT_EQ(transport.GetCommandError().m_asc, 0x5D) << "the record holds what came back";
    EXPECT_FALSE(SendTestUnitReady()) << "an ILI flag alone is a failure";
    // 0x20 is the ILI bit of sense byte 2 with a key of 0 below it. m_senseKey holds the whole
    // byte, flags included.
    EXPECT_EQ(transport.GetCommandError().m_senseKey, 0x20);
}

TEST_F(Machine, RequestThatPassThroughRefusesFailsAsAWhole)
{
    ASSERT_TRUE(transport.SelectDevice(0));
    struct Case {
        const char* name;
        uint8_t direction;
        const uint8_t* packet;
        int packetLength;
        bool withBuffer;
        uint32_t length;
    };
    const Case cases[] = {
        {"no packet", kDataIn, nullptr, 6, true, 36},
        {"packet length 0", kDataIn, kInquiry, 0, true, 36},
        {"packet length -1", kDataIn, kInquiry, -1, true, 36},
        {"packet length 17", kDataIn, kInquiry, 17, true, 36},
        {"direction 3", 3, kInquiry, 6, true, 36},
        {"data in without a buffer", kDataIn, kInquiry, 6, false, 36},
        {"data out without a buffer", kDataOut, kInquiry, 6, false, 36},
    };
    // kInquiry has only 6 bytes, so the case of length 17 uses this array instead and the length
    // stays within real storage. Its first 16 bytes also serve for the longest packet that is
    // accepted.
    uint8_t padded[17] = {0x12, 0, 0, 0, 36, 0};
    std::vector<uint8_t> data(36);
    for (const Case& c : cases) {
        // Each round starts from a non-zero record, otherwise the zeros left by one case would
        // hide a failure to clear in the next.
        LeaveNotReadyRecord();
        const uint8_t* packet = c.packetLength == 17 ? padded : c.packet;
        EXPECT_FALSE(transport.ExecutePacket(c.direction, packet, c.packetLength,
                                             c.withBuffer ? data.data() : nullptr, c.length))
            << c.name;
        EXPECT_TRUE(IsAllZero(transport.GetCommandError())) << c.name;
        EXPECT_EQ(transport.Drive(0).GetCommandCount(0x12), 0) << c.name;
    }

    // The limits themselves are fine: a 16-byte packet, data in with no data.
    EXPECT_TRUE(transport.ExecutePacket(kDataIn, padded, 16, data.data(), 36));
    // A null buffer is accepted here because the length is 0; the refused case above passed null
    // with a length of 36.
    EXPECT_TRUE(transport.ExecutePacket(kDataIn, kInquiry, 6, nullptr, 0));
}

TEST_F(Machine, RescanFollowsTheMachine)
{
    CSimDrive h;
    h.name = "H:";
    transport.AttachDrive(h);
    EXPECT_EQ(transport.GetDeviceCount(), 3) << "until the next rescan";
    // With G: selected and open, the rescan's return to index 0 and its closing of the drive can
    // both be seen.
    ASSERT_TRUE(transport.SelectDevice(2));

    EXPECT_TRUE(transport.RescanDevices());
    EXPECT_EQ(transport.GetDeviceCount(), 4);
    EXPECT_EQ(transport.GetCurrentIndex(), 0);
    EXPECT_FALSE(transport.IsOpen());
    ASSERT_TRUE(transport.SelectDevice(3));
    EXPECT_EQ(transport.GetDeviceName(), "H:");

    // Detached drives stay usable through the list until the next rescan.
    transport.DetachAllDrives();
    EXPECT_EQ(transport.GetDeviceCount(), 4);
    // H: at index 3 is still open and has no disc, so the sense that follows comes from the drive
    // itself and not from a failed request.
    EXPECT_FALSE(SendTestUnitReady());
    EXPECT_EQ(SenseOf(transport.GetCommandError()), kNoDiscTrayClosed);
    // An empty list makes the rescan return FALSE.
    EXPECT_FALSE(transport.RescanDevices());
    EXPECT_EQ(transport.GetDeviceCount(), 0);
}

TEST(EmptyMachine, ListsNothingAndFailsEveryPacket)
{
    CSimTransport transport;
    EXPECT_EQ(transport.GetDeviceCount(), 0);
    EXPECT_FALSE(transport.RescanDevices());
    // With no drives there is no current one: the index is -1, the name is empty and the LUN is 0.
    EXPECT_EQ(transport.GetCurrentIndex(), -1);
    EXPECT_EQ(transport.GetDeviceName(), "");
    EXPECT_EQ(transport.GetLun(), 0);
    EXPECT_FALSE(transport.SelectDevice(0));
    EXPECT_FALSE(transport.ExecutePacket(kDataNone, kTestUnitReady, 6, nullptr, 0));
    EXPECT_TRUE(IsAllZero(transport.GetCommandError()));
    EXPECT_FALSE(transport.DisableMediaChangeNotification());
    // Only ExecutePacket adds to the log, and it does so even with no drive to send to; the entry
    // then carries index -1.
    ASSERT_EQ(transport.Log().size(), 1u);
    EXPECT_EQ(transport.Log()[0].deviceIndex, -1);
}

TEST_F(Machine, EmptiedListLeavesTheRecordOfThePreviousPacket)
{
    LeaveNotReadyRecord();
    transport.DetachAllDrives();
    EXPECT_FALSE(transport.RescanDevices());
    // With drives listed but none open, a failed packet zeroes the record. With an empty list it
    // leaves the record alone, so 2/3A/01 from E: is still there.
    EXPECT_FALSE(SendTestUnitReady());
    EXPECT_EQ(SenseOf(transport.GetCommandError()), kNoDiscTrayClosed);

    CCdCommand command(&transport);
    // No drive took part in this command: the error carries whatever record the transport still
    // holds.
    EXPECT_EQ(Outcome([&] { command.TestUnitReady(); }), kNoDiscTrayClosed)
        << "the command device throws the previous record";
}

TEST_F(Machine, LogHoldsEachPacketAsItArrived)
{
    CCdCommand command(&transport);
    ASSERT_TRUE(command.SelectDevice(2));
    std::vector<uint8_t> header(8);
    command.ModeSense10(header.data(), 8, 0x01);
    // Set after the first packet, so log entry 0 shows the default of 10 and the later ones 90.
    command.SetTimeout(90);
    std::vector<uint8_t> block(2048, 0x5A);
    // Outside a download the loader refuses both; they are logged all the same.
    EXPECT_THROW(command.WriteBufferMode6(block.data(), 2048, 3, 0x40), CCdCommandError);
    EXPECT_THROW(command.WriteBufferMode7(0x40), CCdCommandError);
    command.SelectDevice(1);
    EXPECT_THROW(command.TestUnitReady(), CCdCommandError);

    const std::vector<SimPacket>& log = transport.Log();
    // Two selections and a timeout change add no entries; the four commands do, the three that
    // failed included.
    ASSERT_EQ(log.size(), 4u);
    // The packet itself is 10 bytes, with the length 8 in bytes 7 and 8. Comparing all 16 also
    // checks that the rest of the stored packet is zero.
    const uint8_t modeSense[16] = {0x5A, 0x20, 0x01, 0, 0, 0, 0, 0, 8, 0};
    EXPECT_EQ(log[0].deviceIndex, 2);
    EXPECT_EQ(std::memcmp(log[0].packet, modeSense, 16), 0);
    EXPECT_EQ(log[0].packetLength, 10);
    EXPECT_EQ(log[0].direction, kDataIn);
    // The entry keeps the caller's pointer, so it may be read through only while that buffer
    // lives.
    EXPECT_EQ(log[0].buffer, header.data());
    EXPECT_EQ(log[0].length, 8u);
    EXPECT_EQ(log[0].timeout, 10);

    // Byte 2 is block 3, and bytes 6 to 8 are the length: 2048 = 0x000800.
    const uint8_t writeBuffer6[16] = {0x3B, 0x06, 0x03, 0, 0, 0, 0x00, 0x08, 0x00, 0x40, 0, 0};
    EXPECT_EQ(std::memcmp(log[1].packet, writeBuffer6, 16), 0);
    EXPECT_EQ(log[1].packetLength, 12);
    EXPECT_EQ(log[1].direction, kDataOut);
    EXPECT_EQ(log[1].buffer, block.data()) << "the block travels from the caller's buffer";
    EXPECT_EQ(log[1].length, 2048u);
    EXPECT_EQ(log[1].timeout, 90);

    EXPECT_EQ(log[2].Opcode(), 0x3B);
    EXPECT_EQ(log[2].direction, kDataNone);
    EXPECT_EQ(log[2].buffer, nullptr);
    EXPECT_EQ(log[2].timeout, 90);

    EXPECT_EQ(log[3].deviceIndex, 1) << "logged, although F: is not open";
    EXPECT_EQ(log[3].packetLength, 6);

    transport.ClearLog();
    EXPECT_TRUE(transport.Log().empty());
}

TEST_F(Machine, AnswersArriveInTheCallersBuffer)
{
    ASSERT_TRUE(transport.SelectDevice(0));
    std::vector<uint8_t> data(36);
    ASSERT_TRUE(transport.ExecutePacket(kDataIn, kInquiry, 6, data.data(), 36));
    EXPECT_EQ(transport.Log().back().buffer, data.data());
    // Bytes 8 to 15 of the standard INQUIRY data are the vendor, padded with spaces to 8
    // characters.
    EXPECT_EQ(std::memcmp(data.data() + 8, "KELM    ", 8), 0);
}

TEST_F(Machine, MediaChangeNotificationRequestsAreCounted)
{
    EXPECT_TRUE(transport.DisableMediaChangeNotification()) << "E: is current, though not open";
    EXPECT_FALSE(transport.SelectDevice(1));
    EXPECT_FALSE(transport.DisableMediaChangeNotification()) << "F: cannot be opened";
    ASSERT_TRUE(transport.SelectDevice(2));
    EXPECT_TRUE(transport.DisableMediaChangeNotification());
    // The refused request for F: counts too: one each for E:, F: and G:.
    EXPECT_EQ(transport.GetNotificationRequests(), 3);
}

}  // namespace
