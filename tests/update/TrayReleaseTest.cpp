// After a download that failed once the readiness test had locked the tray,
// ALLOW MEDIUM REMOVAL goes to the drive once, whatever ended it; after a
// success the tray stays locked. A block that did not all move is such a
// failure, although the drive reported GOOD.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/update/UpdateTestSupport.h"
#include "update/Updater.h"

namespace {

using namespace update_test;

SimFault Refusal(uint8_t opcode, int occurrence)
{
    SimFault fault;
    fault.opcode = opcode;
    fault.occurrence = occurrence;
    fault.sense = {0x05, 0x26, 0x00};
    return fault;
}

CAdapterLimits TooSmall()
{
    CAdapterLimits limits;
    limits.m_nMaximumTransferLength = 16;
    return limits;
}

class TrayRelease : public UpdateTest {};

TEST_F(TrayRelease, EveryFailureAfterTheLockReleasesItOnce)
{
    // Five blocks of 32 bytes: WRITE BUFFER 1 is the header, 2 to 6 the
    // blocks, 7 the save.
    const std::vector<uint8_t> good = zvp_fixtures::DadFile(std::vector<uint8_t>(5 * 32, 0x11), 32);
    std::vector<uint8_t> broken = good;
    broken[128] ^= 0xFF;  // the checksum no longer matches
    struct Case {
        const char* name;
        std::vector<SimFault> faults;
        bool tooSmallAdapter;
        const std::vector<uint8_t>* file;
        bool throws;                 // else Update returns FALSE
        uint8_t senseKey;            // of the error that reaches the caller
        std::vector<uint8_t> sent;   // WRITE BUFFER modes, then 0x1E for the release
    };
    const std::vector<uint8_t> released = {0x1E};
    const Case cases[] = {
        {"header refused", {Refusal(kWriteBuffer, 1)}, false, &good, true, 0x05, {0x04, 0x1E}},
        {"third block refused", {Refusal(kWriteBuffer, 4)}, false, &good, true, 0x05,
         {0x04, 0x06, 0x06, 0x06, 0x1E}},
        {"save refused", {Refusal(kWriteBuffer, 7)}, false, &good, true, 0x05,
         {0x04, 0x06, 0x06, 0x06, 0x06, 0x06, 0x07, 0x1E}},
        // The drive reports GOOD for a header block of which half moved.
        {"half of each block moved", {CutEvery(kWriteBuffer, 16)}, false, &good, true, 0x00, {0x04, 0x1E}},
        {"a block too large for the adapter", {}, true, &good, false, 0, released},
        {"an image that fails its check", {}, false, &broken, false, 0, released},
        {"the release refused as well", {Refusal(kWriteBuffer, 1), Refusal(kPreventAllow, 2)}, false, &good,
         true, 0x05, {0x04, 0x1E}},
    };
    for (const Case& c : cases) {
        CSimDrive drive;
        for (const SimFault& fault : c.faults)
            drive.AddFault(fault);
        if (c.tooSmallAdapter)
            drive.adapter = TooSmall();
        CaseMachine one({drive});
        CSimTransport& machine = one.transport;
        CUpdater updater(1);
        updater.SetDrive(Record());
        updater.SetImage(Image(*c.file));
        updater.SetDownloadFlag6(1);
        ASSERT_TRUE(updater.CheckReady()) << c.name;
        ASSERT_TRUE(machine.Drive(0).IsLocked()) << c.name;
        machine.ClearLog();

        bool threw = false;
        try {
            EXPECT_FALSE(updater.Update()) << c.name;
        } catch (const CCdCommandError& e) {
            threw = true;
            EXPECT_EQ(e.m_senseKey, c.senseKey) << c.name << ": the download's own error";
        }
        EXPECT_EQ(threw, c.throws) << c.name;

        std::vector<uint8_t> sent;
        for (const SimPacket& p : machine.Log())
            sent.push_back(p.Opcode() == kWriteBuffer ? p.packet[1] : p.Opcode());
        EXPECT_EQ(sent, c.sent) << c.name;
        const SimPacket& release = machine.Log().back();
        EXPECT_EQ(release.Opcode(), kPreventAllow) << c.name;
        EXPECT_EQ(release.packet[4], 0x00) << c.name << ": allow";
        const bool releaseRefused = c.faults.size() == 2;
        EXPECT_EQ(machine.Drive(0).IsLocked(), releaseRefused) << c.name;
        EXPECT_EQ(machine.Drive(0).Loader().GetFirmwareTaken(), 0) << c.name;
    }
}

TEST_F(TrayRelease, SuccessKeepsTheTrayLocked)
{
    CUpdater updater(1);
    updater.SetDrive(Record());
    updater.SetImage(Image(zvp_fixtures::DadFile(std::vector<uint8_t>(5 * 32, 0x11), 32)));
    ASSERT_TRUE(updater.CheckReady());
    transport.ClearLog();
    ASSERT_TRUE(updater.Update());
    for (const SimPacket& p : transport.Log())
        EXPECT_EQ(p.Opcode(), kWriteBuffer);
    EXPECT_TRUE(Drive().IsLocked());
}

TEST_F(TrayRelease, WithoutALockNothingIsReleased)
{
    // A download that was never preceded by the readiness test's lock, or
    // whose lock was released already, sends no release.
    Drive().AddFault(Refusal(kWriteBuffer, 1));
    Drive().AddFault(Refusal(kWriteBuffer, 2));
    Drive().AddFault(Refusal(kWriteBuffer, 3));
    CUpdater updater(1);
    updater.SetDrive(Record());
    updater.SetImage(Image(zvp_fixtures::DadFile(std::vector<uint8_t>(5 * 32, 0x11), 32)));
    EXPECT_THROW(updater.Update(), CCdCommandError);
    EXPECT_EQ(OpcodesSent(transport), std::vector<uint8_t>{kWriteBuffer});

    ASSERT_TRUE(updater.CheckReady());
    transport.ClearLog();
    EXPECT_THROW(updater.Update(), CCdCommandError);
    EXPECT_THROW(updater.Update(), CCdCommandError);
    EXPECT_EQ(OpcodesSent(transport), (std::vector<uint8_t>{kWriteBuffer, kPreventAllow, kWriteBuffer}))
        << "one release for one lock";
}

}  // namespace
