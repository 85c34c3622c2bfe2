// The readiness test: the drive must hold no disc and have its tray closed;
// the medium is then locked.
#include <gtest/gtest.h>

#include <vector>

#include "catalogue/DriveScan.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/Updater.h"

namespace {

using namespace update_test;

// One row puts a simulated drive into a state and names both the verdict of CheckReady and the
// commands that lead to it. The operation codes are compared as a whole list, so a command too
// many, a missing one or a changed order fails the row even when the verdict is right.
struct ReadyCase {
    const char* name;
    SimMedium medium;
    int loadingMechanism;            // of the drive record
    // Makes a drive with a disc fail TEST UNIT READY, so that the check goes past its first step
    // and has to find the disc by the media status or the medium type.
    bool testUnitReadyRefused;       // NOT READY although the state would not say so
    bool eventRefused;
    // The media status is byte 5 of the answer, so a limit of 8 lets it through and 5 cuts the
    // answer just before it.
    uint32_t eventAnswerLimit;
    BOOL ready;
    std::vector<uint8_t> sent;       // operation codes, in order
};

// The rows follow the order of the check: a TEST UNIT READY that succeeds means a disc and ends
// it, then the media status decides, and MODE SENSE is asked only when that status did not come.
// PREVENT ALLOW stands last in the rows that end ready and in no other. Media status 0x01 refuses
// loading mechanisms 1 and 2 but lets 0 pass, a caddy or slot loader having no tray to close.
const ReadyCase kReadyCases[] = {
    {"disc inside", {true, false}, 1, false, false, 8, FALSE, {kTestUnitReady}},
    {"media status 0x02 (disc present)", {true, false}, 1, true, false, 8, FALSE,
     {kTestUnitReady, kEventStatus}},
    {"media status 0x01 with a tray", {false, true}, 1, false, false, 8, FALSE,
     {kTestUnitReady, kEventStatus}},
    {"media status 0x01 with a pop-up loader", {false, true}, 2, false, false, 8, FALSE,
     {kTestUnitReady, kEventStatus}},
    {"media status 0x01 with a caddy or slot loader", {false, true}, 0, false, false, 8, TRUE,
     {kTestUnitReady, kEventStatus, kPreventAllow}},
    {"media status 0x00", {false, false}, 1, false, false, 8, TRUE,
     {kTestUnitReady, kEventStatus, kPreventAllow}},
    // The media status never came: MODE SENSE decides, and sees the open tray.
    {"event answer shorter than six bytes", {true, true}, 1, false, false, 5, FALSE,
     {kTestUnitReady, kEventStatus, kModeSense}},
    {"event refused, medium type 0x70", {false, false}, 1, false, true, 8, TRUE,
     {kTestUnitReady, kEventStatus, kModeSense, kPreventAllow}},
    {"event refused, medium type 0x71", {false, true}, 1, false, true, 8, FALSE,
     {kTestUnitReady, kEventStatus, kModeSense}},
    {"event refused, a disc inside", {true, false}, 1, true, true, 8, FALSE,
     {kTestUnitReady, kEventStatus, kModeSense}},
};

class CheckReady : public UpdateTest {};

TEST_F(CheckReady, JudgesEachStateOfTheDrive)
{
    for (const ReadyCase& c : kReadyCases) {
        CSimDrive drive;
        drive.SetMedium(c.medium);
        drive.eventStatusRefused = c.eventRefused;
        drive.eventAnswerLimit = c.eventAnswerLimit;
        // Sense 02/04/01 is NOT READY, becoming ready. It says nothing about a medium, so the
        // verdict has to come from the commands that follow.
        if (c.testUnitReadyRefused)
            drive.AddFault({kTestUnitReady, 1, SimFaultKind::Sense, {0x02, 0x04, 0x01}});
        CaseMachine one({drive});
        CSimTransport& machine = one.transport;

        CUpdater updater(1);
        updater.SetDrive(Record(c.loadingMechanism));
        // The log is compared whole below, so it may hold only what CheckReady itself sends.
        machine.ClearLog();
        EXPECT_EQ(updater.CheckReady(), c.ready) << c.name;

        EXPECT_EQ(OpcodesSent(machine), c.sent) << c.name;
        // The lock mirrors the verdict: a drive judged not ready stays unlocked, so that the user
        // can still take the disc out or close the tray.
        EXPECT_EQ(machine.Drive(0).IsLocked(), c.ready == TRUE) << c.name;
        EXPECT_EQ(machine.GetNotificationRequests(), 1) << c.name;
    }
}

TEST_F(CheckReady, EventAnswerWithoutAMediaEventLeavesItToModeSense)
{
    struct Case {
        const char* name;
        SimMedium medium;
        std::vector<uint8_t> answer;
        BOOL ready;
        std::vector<uint8_t> sent;
    };
    const std::vector<uint8_t> decidedByModeSense = {kTestUnitReady, kEventStatus, kModeSense};
    // Bytes 0 and 1 count the bytes after them: a length of 4 ends at byte 5 and just covers the
    // media status, 3 ends at byte 4. Byte 2 holds the event class, 4 for media, with 0x80 added
    // when there is no event. In the open-tray rows left to MODE SENSE, byte 5 is 0x00, which
    // would read as closed; believing it would lock the tray open.
    const Case cases[] = {
        {"no event available, the header alone; empty and closed", {false, false}, {0x00, 0x02, 0x84, 0x10},
         TRUE, {kTestUnitReady, kEventStatus, kModeSense, kPreventAllow}},
        {"no event available; tray open", {false, true}, {0x00, 0x06, 0x84, 0x10, 0x00, 0x00, 0x00, 0x00},
         FALSE, decidedByModeSense},
        {"an operational change event; tray open", {false, true},
         {0x00, 0x06, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00}, FALSE, decidedByModeSense},
        {"a media event of 2 bytes, no media status; tray open", {false, true},
         {0x00, 0x02, 0x04, 0x10, 0x00, 0x00, 0x00, 0x00}, FALSE, decidedByModeSense},
        {"a media event of 3 bytes ends before byte 5; tray open", {false, true},
         {0x00, 0x03, 0x04, 0x10, 0x00, 0x00, 0x00, 0x00}, FALSE, decidedByModeSense},
        {"a media event of 4 bytes reaches byte 5", {false, false}, {0x00, 0x04, 0x04, 0x10, 0x00, 0x00}, TRUE,
         {kTestUnitReady, kEventStatus, kPreventAllow}},
        {"a media event with the tray open", {false, true}, {0x00, 0x06, 0x04, 0x10, 0x00, 0x01, 0x00, 0x00},
         FALSE, {kTestUnitReady, kEventStatus}},
    };
    for (const Case& c : cases) {
        CSimDrive drive;
        drive.SetMedium(c.medium);
        // The answer is fixed by the row and can disagree with the medium set above, so the
        // verdict shows which command was believed.
        drive.eventAnswer = c.answer;
        CaseMachine one({drive});
        CSimTransport& machine = one.transport;
        CUpdater updater(1);
        updater.SetDrive(Record());
        machine.ClearLog();
        EXPECT_EQ(updater.CheckReady(), c.ready) << c.name;
        EXPECT_EQ(OpcodesSent(machine), c.sent) << c.name;
        EXPECT_EQ(machine.Drive(0).IsLocked(), c.ready == TRUE) << c.name;
    }
}

// Answers cut short at every length: a byte that did not arrive is never
// read, though the event header says the media status follows.
TEST_F(CheckReady, EventAnswerCutShortAtEveryLength)
{
    const std::vector<uint8_t> byModeSense = {kTestUnitReady, kEventStatus, kModeSense};
    const std::vector<uint8_t> byModeSenseLocked = {kTestUnitReady, kEventStatus, kModeSense, kPreventAllow};
    const std::vector<uint8_t> byEvent = {kTestUnitReady, kEventStatus};
    const std::vector<uint8_t> byEventLocked = {kTestUnitReady, kEventStatus, kPreventAllow};
    struct Case {
        uint32_t arrived;  // bytes of the 8-byte media event answer
        BOOL trayOpenReady;
        std::vector<uint8_t> trayOpenSent;
        BOOL emptyReady;  // empty, tray closed
        std::vector<uint8_t> emptySent;
    };
    // With the tray open the verdict is FALSE at each length, so only the commands sent tell how
    // it was reached. Five bytes are bytes 0 to 4 and lack the media status, so MODE SENSE
    // follows; the sixth brings it, and MODE SENSE is not needed.
    const Case cases[] = {
        {0, FALSE, byModeSense, TRUE, byModeSenseLocked},
        {1, FALSE, byModeSense, TRUE, byModeSenseLocked},
        {2, FALSE, byModeSense, TRUE, byModeSenseLocked},
        {3, FALSE, byModeSense, TRUE, byModeSenseLocked},
        {4, FALSE, byModeSense, TRUE, byModeSenseLocked},
        {5, FALSE, byModeSense, TRUE, byModeSenseLocked},
        {6, FALSE, byEvent, TRUE, byEventLocked},
        {7, FALSE, byEvent, TRUE, byEventLocked},
        {8, FALSE, byEvent, TRUE, byEventLocked},
    };
    for (const Case& c : cases) {
        for (const bool trayOpen : {true, false}) {
            CSimDrive drive;
            drive.SetMedium({false, trayOpen});
            drive.AddFault(CutEvery(kEventStatus, c.arrived));
            CaseMachine one({drive});
            CUpdater updater(1);
            updater.SetDrive(Record());
            one.transport.ClearLog();
            const BOOL ready = trayOpen ? c.trayOpenReady : c.emptyReady;
            EXPECT_EQ(updater.CheckReady(), ready) << c.arrived << (trayOpen ? " tray open" : " empty");
            EXPECT_EQ(OpcodesSent(one.transport), trayOpen ? c.trayOpenSent : c.emptySent) << c.arrived;
            // Entry 0 is TEST UNIT READY and entry 1 the event request. The count proves that the
            // cut took effect and the row tested the length it names.
            EXPECT_EQ(one.transport.Log().at(1).transferred, c.arrived);
            EXPECT_EQ(one.transport.Drive(0).IsLocked(), ready == TRUE) << c.arrived;
        }
    }
}

TEST_F(CheckReady, ModeSenseHeaderCutShortAtEveryLength)
{
    // The drive lacks the event request; its MODE SENSE header says "door
    // closed, no disc" (0x70) in byte 2, if that byte arrives.
    struct Case {
        uint32_t arrived;
        BOOL ready;
    };
    // Two bytes are bytes 0 and 1, so the medium type is still missing; the third brings it. A
    // type that never arrived counts as not ready, not as an empty drive.
    const Case cases[] = {{0, FALSE}, {1, FALSE}, {2, FALSE}, {3, TRUE}, {4, TRUE},
                          {5, TRUE},  {6, TRUE},  {7, TRUE},  {8, TRUE}};
    for (const Case& c : cases) {
        CSimDrive drive;
        drive.eventStatusRefused = true;
        drive.AddFault(CutEvery(kModeSense, c.arrived));
        CaseMachine one({drive});
        CUpdater updater(1);
        updater.SetDrive(Record());
        one.transport.ClearLog();
        EXPECT_EQ(updater.CheckReady(), c.ready) << c.arrived;
        const std::vector<uint8_t> sent = c.ready ? std::vector<uint8_t>{kTestUnitReady, kEventStatus, kModeSense,
                                                                         kPreventAllow}
                                                  : std::vector<uint8_t>{kTestUnitReady, kEventStatus, kModeSense};
        EXPECT_EQ(OpcodesSent(one.transport), sent) << c.arrived;
        EXPECT_EQ(one.transport.Drive(0).IsLocked(), c.ready == TRUE) << c.arrived;
    }
}

// The counterpart of the cut answers: here the medium type arrives, but the length in bytes 0 and
// 1 says whether it is valid. The length counts the bytes after itself, so 1 covers byte 2 alone,
// and 0 covers nothing and leaves the 0x70 without meaning.
TEST_F(CheckReady, ModeSenseMediumTypeCountsOnlyInsideTheModeDataLength)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> header;
        BOOL ready;
    };
    const Case cases[] = {
        {"mode data length 0: no medium type", {0x00, 0x00, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00}, FALSE},
        {"mode data length 1 reaches it", {0x00, 0x01, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00}, TRUE},
        {"the whole header", {0x00, 0x06, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00}, TRUE},
        {"the whole header, door open", {0x00, 0x06, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00}, FALSE},
    };
    for (const Case& c : cases) {
        CSimDrive drive;
        drive.eventStatusRefused = true;
        drive.modeSenseAnswer = c.header;
        CaseMachine one({drive});
        CUpdater updater(1);
        updater.SetDrive(Record());
        EXPECT_EQ(updater.CheckReady(), c.ready) << c.name;
        EXPECT_EQ(one.transport.Drive(0).IsLocked(), c.ready == TRUE) << c.name;
    }
}

// A refused event request is tolerated because MODE SENSE can stand in for it. Nothing stands in
// for MODE SENSE, so its refusal leaves CheckReady as an exception instead of a verdict.
TEST_F(CheckReady, AnswerWithoutAMediaEventAndModeSenseRefusedThrows)
{
    Drive().eventAnswer = {0x00, 0x02, 0x84, 0x10};
    // Sense 05/20/00 is ILLEGAL REQUEST, invalid operation code: the drive does not know the
    // command.
    Drive().AddFault({kModeSense, 1, SimFaultKind::Sense, {0x05, 0x20, 0x00}});
    CUpdater updater(1);
    updater.SetDrive(Record());
    try {
        updater.CheckReady();
        ADD_FAILURE() << "the refused MODE SENSE must reach the caller";
    } catch (const CCdCommandError& e) {
        EXPECT_EQ(e.m_senseKey, 0x05);
        EXPECT_EQ(e.m_asc, 0x20);
    }
    // The exception comes before the lock is sent, so the caller has nothing to release.
    EXPECT_FALSE(Drive().IsLocked());
}

TEST_F(CheckReady, ScannedDriveThatIgnoresTheRequestTypeIsATrayLoader)
{
    // Its GET CONFIGURATION answer starts with the profile list, so the scan
    // finds no loading mechanism; an open tray must still count.
    const SimMedium states[] = {{false, true}, {true, true}};
    for (const SimMedium& medium : states) {
        const char* name = medium.discPresent ? "disc on the open tray" : "tray open";
        CSimDrive drive;
        drive.ignoresRequestType = true;
        drive.SetMedium(medium);
        CaseMachine one({drive});
        CSimTransport& machine = one.transport;
        CEntryList entries;
        std::vector<CDriveInfo> drives;
        ASSERT_EQ(ScanDrives(one.command, entries, drives), 1) << name;
        // Mechanism 1 is what makes media status 0x01 count. With 0 the open tray would pass as
        // ready, like a caddy loader's, and would then be locked.
        EXPECT_EQ(drives.at(0).GetLoadingMechanism(), 1) << name;

        CUpdater updater(1);
        // The record comes from the scan and not from Record(), so CheckReady judges by the
        // mechanism the scan settled on.
        updater.SetDrive(drives[0]);
        machine.ClearLog();
        EXPECT_FALSE(updater.CheckReady()) << name;
        EXPECT_EQ(OpcodesSent(machine), (std::vector<uint8_t>{kTestUnitReady, kEventStatus})) << name;
        EXPECT_FALSE(machine.Drive(0).IsLocked()) << name << ": the tray is not locked open";
    }
}

TEST_F(CheckReady, EveryCallBeginsWithNotificationOffAndAPause)
{
    // The disc ends the first call after TEST UNIT READY, which leaves exactly one packet in the
    // log before the second pause.
    Drive().SetMedium({true, false});
    CUpdater updater(1);
    updater.SetDrive(Record());
    transport.ClearLog();

    EXPECT_FALSE(updater.CheckReady());
    Drive().SetMedium({false, false});
    EXPECT_TRUE(updater.CheckReady());  // the retry after the user took the disc out

    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0].milliseconds, 200u);
    // No packet yet but one notification request: the order is notification off, then the pause,
    // then the first command.
    EXPECT_EQ(pauses[0].packetsBefore, 0u);
    EXPECT_EQ(pauses[0].notificationsBefore, 1);
    EXPECT_EQ(pauses[1].milliseconds, 200u);
    EXPECT_EQ(pauses[1].packetsBefore, 1u) << "after the first call's TEST UNIT READY only";
    EXPECT_EQ(pauses[1].notificationsBefore, 2);
    EXPECT_EQ(OpcodesSent(transport), (std::vector<uint8_t>{kTestUnitReady, kTestUnitReady, kEventStatus, kPreventAllow}));
}

TEST_F(CheckReady, SetsThePolledBitForGood)
{
    CUpdater updater(1);
    updater.SetDrive(Record());
    EXPECT_EQ(command.m_polled, 0);
    ASSERT_TRUE(updater.CheckReady());
    // The bit is still set after the call has returned, so CheckReady does not put the old value
    // back.
    EXPECT_EQ(command.m_polled, 1);
    const SimPacket& event = transport.Log().at(1);
    ASSERT_EQ(event.Opcode(), kEventStatus);
    // Polled asks the drive to answer at once instead of waiting for an event. The class byte is a
    // bit mask, so media, class 4, is 0x10. The eight bytes are four of event header and four of
    // media event.
    EXPECT_EQ(event.packet[1] & 0x01, 0x01);
    EXPECT_EQ(event.packet[4], 0x10) << "media class";
    EXPECT_EQ(event.length, 8u);
    const SimPacket& lock = transport.Log().at(2);
    EXPECT_EQ(lock.packet[4], 0x01) << "prevent";
}

TEST_F(CheckReady, AsksModeSenseForTheHeaderOnly)
{
    // Without this refusal the media status would decide and MODE SENSE would not be sent at all;
    // with it, MODE SENSE is the third command.
    Drive().eventStatusRefused = true;
    CUpdater updater(1);
    updater.SetDrive(Record());
    ASSERT_TRUE(updater.CheckReady());
    const SimPacket& modeSense = transport.Log().at(2);
    ASSERT_EQ(modeSense.Opcode(), kModeSense);
    // A page has to be named, but eight bytes have room for the header only, and the medium type
    // in its byte 2 is what the check needs.
    EXPECT_EQ(modeSense.packet[2], 0x01);
    EXPECT_EQ(modeSense.length, 8u);
}

}  // namespace
