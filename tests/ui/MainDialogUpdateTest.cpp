// The main dialog's Update button on a drive that is ready for it: the
// confirmation, the readiness loop with its boxes, the download with the
// progress window around it, every result, the dialog's end and the exit
// code, against the simulated drive and its faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/OperationCodes.h"
#include "tests/ui/MainDialogTestSupport.h"

namespace {

using namespace ui_test;

constexpr uint8_t kTestUnitReady = scsi_op::kTestUnitReady;
constexpr uint8_t kWriteBuffer = scsi_op::kWriteBuffer;

class MainDialogUpdate : public FlowTest {};

TEST_F(MainDialogUpdate, EveryRowOfTheFailureTableAndBothSuccesses)
{
    for (const CUpdateRow& row : UpdateRows()) {
        CMachine machine(CaseFolder(), row.drives, UpdateFirmware(), "", row.breakOn);
        machine.OpenAndForget();
        machine.view.answers = row.answers;
        g_exitCode = row.exitBefore;
        machine.Flow().OnUpdate();
        EXPECT_EQ(machine.view.events, row.events) << row.name;
        EXPECT_EQ(g_exitCode, row.exitAfter) << row.name;
        EXPECT_TRUE(machine.view.AllAnswersUsed()) << row.name;
        EXPECT_FALSE(machine.view.ProgressShown()) << row.name;
    }
}

TEST_F(MainDialogUpdate, DeclinedConfirmationSendsNothing)
{
    CMachine machine(CaseFolder(), "E:", UpdateFirmware());
    machine.OpenAndForget();
    machine.view.answers = {kIdNo};
    machine.Flow().OnUpdate();
    EXPECT_TRUE(machine.transport.Log().empty());
}

TEST_F(MainDialogUpdate, YesToTheRemovalBoxTestsTheDriveAgain)
{
    CMachine machine(CaseFolder(), "E:,disc", UpdateFirmware());
    machine.OpenAndForget();
    machine.view.answers = {kIdYes, kIdYes, kIdYes, kIdNo};
    // The user takes the disc out while the second removal box is shown.
    int shown = 0;
    machine.view.whileShown = [&machine, &shown](const CMessage& message) {
        if (message.m_parts[0].m_nStringId == 107 && ++shown == 2)
            machine.transport.Drive(0).SetMedium({false, false});
    };
    machine.Flow().OnUpdate();
    EXPECT_EQ(machine.transport.Drive(0).GetCommandCount(kTestUnitReady), 3);
    EXPECT_EQ(machine.transport.Drive(0).Loader().GetFirmwareTaken(), 1);
    EXPECT_EQ(machine.view.events.back(), "end 2") << "restart declined";
    EXPECT_EQ(g_exitCode, 0);
}

TEST_F(MainDialogUpdate, AfterAStopTheDialogStaysAndUpdateStartsOver)
{
    CMachine machine(CaseFolder(), "E:,disc", UpdateFirmware());
    machine.OpenAndForget();
    machine.view.answers = {kIdYes, kIdNo, kIdOk, kIdYes, kIdYes};
    machine.Flow().OnUpdate();
    EXPECT_EQ(machine.view.events, (Events{kConfirmYes, kRemoveNo, kStopped}))
        << "Update stays enabled, the dialog open";
    EXPECT_EQ(g_exitCode, 1);

    machine.transport.Drive(0).SetMedium({false, false});
    machine.view.events.clear();
    machine.Flow().OnUpdate();
    EXPECT_EQ(machine.view.events, Downloaded({"box 111 yes/no -> 6", "end 1"}));
    EXPECT_EQ(g_exitCode, 0) << "the update succeeded in this dialog";
}

// While the download runs the thread reads no messages: a second press of
// Update and a close wait in the queue, and the handlers may be reached
// while the drive is written. Neither sends anything again nor changes the
// update's result or its exit code.
TEST_F(MainDialogUpdate, WhatReachesTheDialogDuringTheDownloadLeavesOneDownloadAndItsResult)
{
    const struct {
        const char* name;
        const char* drives;
        std::vector<int> answers;
        Events after;
        int exitAfter;
        int writeBuffers;  // that reached the drive
    } kCases[] = {
        {"success, restart declined", "E:", {kIdYes, kIdNo}, {"box 111 yes/no -> 7", "end 2"}, 0, 6},
        {"success, restart accepted", "E:", {kIdYes, kIdYes}, {"box 111 yes/no -> 6", "end 1"}, 0, 6},
        {"the first data block refused", "E:,fail=3B@2:5/24/00", {kIdYes, kIdOk},
         {"box 110(\"\") ok error -> 1", "end 2"}, 1, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CMachine machine(CaseFolder(), c.drives, UpdateFirmware());
        machine.OpenAndForget();
        machine.view.answers = c.answers;
        g_exitCode = 1;
        CMainDialogFlow& flow = machine.Flow();
        bool reached = false;
        machine.hooks.beforePacket = [&](const uint8_t* packet, int) {
            if (reached || packet[0] != kWriteBuffer)
                return;
            reached = true;
            // Handled at once, as a message sent to the dialog would be.
            const Events before = machine.view.events;
            flow.OnUpdate();
            flow.OnSelchangeDrive();
            flow.OnBack();
            flow.OnCancel();
            EXPECT_EQ(machine.view.events, before) << "each handler does nothing";
            EXPECT_EQ(g_exitCode, 1);
            // Waiting in the queue: the user clicks Update and the close box.
            machine.view.queued.push_back([&flow] { flow.OnUpdate(); });
            machine.view.queued.push_back([&flow] { flow.OnCancel(); });
        };
        flow.OnUpdate();
        EXPECT_TRUE(reached);
        EXPECT_EQ(machine.view.events, Downloaded(c.after));
        EXPECT_EQ(machine.view.dropped, 2u) << "both waited until the result";
        EXPECT_EQ(g_exitCode, c.exitAfter);
        EXPECT_TRUE(machine.view.AllAnswersUsed());
        EXPECT_EQ(machine.transport.Drive(0).GetCommandCount(kWriteBuffer), c.writeBuffers);
        EXPECT_EQ(machine.transport.Drive(0).Loader().GetFirmwareTaken(), c.exitAfter == 0 ? 1 : 0);

        // And once the dialog is ending, a press of Update starts nothing.
        machine.view.events.clear();
        flow.OnUpdate();
        EXPECT_EQ(machine.view.events, Events{});
    }
}

// What reaches the dialog while the success box shows (a close from
// another program, say) is handled in the box's message loop: Update
// starts nothing, and a close ends the dialog with the exit code at 0;
// a restart accepted afterwards still happens.
TEST_F(MainDialogUpdate, ACloseOrAPressWhileTheSuccessBoxShowsKeepsTheSuccess)
{
    const struct {
        int answer;
        const char* box;
        const char* end;
    } kCases[] = {{kIdYes, "box 111 yes/no -> 6", "end 1"}, {kIdNo, "box 111 yes/no -> 7", "end 2"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.box);
        CMachine machine(CaseFolder(), "E:", UpdateFirmware());
        machine.OpenAndForget();
        machine.view.answers = {kIdYes, c.answer};
        CMainDialogFlow& flow = machine.Flow();
        machine.view.whileShown = [&flow](const CMessage& message) {
            if (message.m_parts[0].m_nStringId != 111)
                return;
            flow.OnUpdate();
            flow.OnCancel();
        };
        flow.OnUpdate();
        EXPECT_EQ(machine.view.events, Downloaded({"end 2", c.box, c.end}));
        EXPECT_EQ(g_exitCode, 0);
        EXPECT_EQ(machine.transport.Drive(0).Loader().GetFirmwareTaken(), 1);
    }
}

TEST_F(MainDialogUpdate, ASuccessfulUpdateSendsTheWholeSequenceAndTheDriveTakesTheFirmware)
{
    CMachine machine(CaseFolder(), "D:,id=OTHER/CD-ROM/1.00;E:", UpdateFirmware());
    machine.OpenAndForget();
    machine.view.answers = {kIdYes, kIdYes};
    machine.Flow().OnUpdate();

    std::vector<std::string> sent;
    for (const SimPacket& packet : machine.transport.Log()) {
        EXPECT_EQ(packet.deviceIndex, 1) << "every command to the selected drive";
        std::string what = std::to_string(packet.Opcode());
        if (packet.Opcode() == kWriteBuffer)
            what += " mode " + std::to_string(packet.packet[1]) + " control " +
                std::to_string(packet.packet[9]);
        sent.push_back(what);
    }
    EXPECT_EQ(sent,
              (std::vector<std::string>{"0",   // TEST UNIT READY: no disc, refused
                                        "74",  // GET EVENT STATUS NOTIFICATION: empty, tray closed
                                        "30",  // PREVENT ALLOW MEDIUM REMOVAL
                                        "59 mode 4 control 64", "59 mode 6 control 64",
                                        "59 mode 6 control 64", "59 mode 6 control 64",
                                        "59 mode 6 control 64", "59 mode 7 control 64"}));
    const CSimFirmwareLoader& loader = machine.transport.Drive(1).Loader();
    EXPECT_EQ(loader.GetFirmwareTaken(), 1);
    EXPECT_EQ(loader.GetTakenRevision(), "DAD");
    EXPECT_EQ(loader.GetReceivedData(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(MainDialogUpdate, AHeaderBlockTheAdapterCannotCarryFailsBeforeTheDriveIsTouched)
{
    CMachine machine(CaseFolder(), "E:,adapter=64/0/0", UpdateFirmware());
    machine.OpenAndForget();
    machine.view.answers = {kIdYes, kIdOk};
    machine.Flow().OnUpdate();
    std::vector<std::string> sent;
    for (const SimPacket& packet : machine.transport.Log())
        sent.push_back(std::to_string(packet.Opcode()) + " " + std::to_string(packet.packet[4]));
    EXPECT_EQ(sent, (std::vector<std::string>{"0 0",    // TEST UNIT READY
                                              "74 16",  // GET EVENT STATUS NOTIFICATION
                                              "30 1",   // PREVENT MEDIUM REMOVAL
                                              "30 0"}))  // ALLOW MEDIUM REMOVAL: no WRITE BUFFER
        << "nothing but the tray's release after the lock";
    EXPECT_FALSE(machine.transport.Drive(0).IsLocked());
    EXPECT_EQ(g_exitCode, 1);
}

}  // namespace
