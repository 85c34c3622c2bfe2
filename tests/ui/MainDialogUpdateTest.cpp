// The main dialog's Update button on a drive that is ready for it: the
// confirmation, the readiness loop with its boxes, the download with the
// progress window around it, every result, the dialog's end and the exit
// code, against the simulated drive and its faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/OperationCodes.h"
#include "sim/SimCommand.h"
#include "tests/catalogue/ZvpFixtures.h"
#include "tests/ui/MainDialogTestSupport.h"

namespace {

using namespace ui_test;

const char* const kConfirmYes = "box 116(\"RX-318K-P\",\"D.AD\") yes/no question -> 6";
const char* const kConfirmNo = "box 116(\"RX-318K-P\",\"D.AD\") yes/no question -> 7";
const char* const kRemoveYes = "box 107(\"RX-318K-P\") yes/no question -> 6";
const char* const kRemoveNo = "box 107(\"RX-318K-P\") yes/no question -> 7";
const char* const kStopped = "box 108 ok warning -> 1";
const char* const kFailed = "box 110(\"\") ok error -> 1";

constexpr uint8_t kTestUnitReady = scsi_op::kTestUnitReady;
constexpr uint8_t kModeSense = scsi_op::kModeSense10;
constexpr uint8_t kWriteBuffer = scsi_op::kWriteBuffer;

// The firmware file of the ready drive: four blocks of two bytes.
const std::vector<File> kFirmware = {
    {"RX-318K-P_DAD.ZVP", zvp_fixtures::DadFile({1, 2, 3, 4, 5, 6, 7, 8}, 2)}};

CSimDrive WithMedium(SimMedium medium)
{
    CSimDrive drive = Kelm();
    drive.SetMedium(medium);
    return drive;
}

// A drive without the event request whose MODE SENSE fails as kind says.
CSimDrive ModeSenseFails(SimFaultKind kind, SimSense sense = {})
{
    CSimDrive drive = Kelm();
    drive.eventStatusRefused = true;
    SimFault fault;
    fault.opcode = kModeSense;
    fault.kind = kind;
    fault.sense = sense;
    drive.AddFault(fault);
    return drive;
}

// A drive that refuses the first data block of the download.
CSimDrive RefusesFirstBlock(SimFaultKind kind, SimSense sense = {})
{
    CSimDrive drive = Kelm();
    SimFault fault;
    fault.opcode = kWriteBuffer;
    fault.occurrence = 2;  // mode 4 with the header block went through
    fault.kind = kind;
    fault.sense = sense;
    drive.AddFault(fault);
    return drive;
}

class MainDialogUpdate : public FlowTest {};

// The user confirms, sees the boxes given, declines the removal box and
// acknowledges the stop.
Events Stopped(Events boxes)
{
    Events events = {kConfirmYes};
    events.insert(events.end(), boxes.begin(), boxes.end());
    events.push_back(kRemoveNo);
    events.push_back(kStopped);
    return events;
}

// The user confirms, the drive is ready, the download runs with the progress
// window, and then what follows it.
Events Downloaded(Events after)
{
    Events events = {kConfirmYes, "progress start", "progress stop", "front"};
    events.insert(events.end(), after.begin(), after.end());
    return events;
}

// The box of a refused readiness test.
std::string SenseBox(const std::string& value)
{
    return "box \"C.C. : " + value + "\\r\\n\" ok error -> 1";
}

TEST_F(MainDialogUpdate, EveryRowOfTheFailureTableAndBothSuccesses)
{
    using Answers = std::vector<int>;
    const Answers stop = {kIdYes, kIdNo, kIdOk};
    const Answers boxThenStop = {kIdYes, kIdOk, kIdNo, kIdOk};
    const Answers fail = {kIdYes, kIdOk};
    const Events failed = Downloaded({kFailed, "end 2"});
    const SimFaultKind sense = SimFaultKind::Sense;

    struct Case {
        const char* name;
        CSimDrive drive;
        int breakOn;  // a packet that throws something other than a refusal
        Answers answers;
        Events events;
        int exitBefore, exitAfter;
    };
    const Case cases[] = {
        {"confirmation declined", Kelm(), kNeverBreak, {kIdNo}, {kConfirmNo}, 1, 1},
        {"disc in the drive", WithMedium({true, false}), kNeverBreak, stop, Stopped({}), 0, 1},
        {"tray open", WithMedium({false, true}), kNeverBreak, stop, Stopped({}), 0, 1},
        {"Yes repeats the readiness test", WithMedium({true, false}), kNeverBreak,
         {kIdYes, kIdYes, kIdNo, kIdOk}, Stopped({kRemoveYes}), 0, 1},
        {"readiness test refused with 2/3A/00", ModeSenseFails(sense, {0x02, 0x3A, 0x00}),
         kNeverBreak, boxThenStop, Stopped({SenseBox("23a00")}), 0, 1},
        {"readiness test refused with the ILI flag alone", ModeSenseFails(SimFaultKind::IliOnly),
         kNeverBreak, boxThenStop, Stopped({SenseBox("200000")}), 0, 1},
        {"readiness test failed without sense data", ModeSenseFails(SimFaultKind::NoSense),
         kNeverBreak, boxThenStop, Stopped({SenseBox("00000")}), 0, 1},
        {"readiness test broke otherwise", Kelm(), kTestUnitReady, boxThenStop,
         Stopped({"box \"Rcv. : unknown exception\" ok error -> 1"}), 0, 1},
        {"download refused with 5/26/00", RefusesFirstBlock(sense, {0x05, 0x26, 0x00}),
         kNeverBreak, fail, Downloaded({"box 109(\"RX-318K-P\") ok error -> 1", "end 2"}), 0, 1},
        {"download refused with 5/24/00", RefusesFirstBlock(sense, {0x05, 0x24, 0x00}),
         kNeverBreak, fail, failed, 0, 1},
        {"download refused with 5/26/01", RefusesFirstBlock(sense, {0x05, 0x26, 0x01}),
         kNeverBreak, fail, failed, 0, 1},
        {"download refused with 5/26/00 and the ILI flag",
         RefusesFirstBlock(sense, {0x25, 0x26, 0x00}), kNeverBreak, fail, failed, 0, 1},
        {"download failed without sense data", RefusesFirstBlock(SimFaultKind::NoSense),
         kNeverBreak, fail, failed, 0, 1},
        {"Update returned FALSE", Kelm(), kWriteBuffer, fail, failed, 0, 1},
        {"success, restart accepted", Kelm(), kNeverBreak, {kIdYes, kIdYes},
         Downloaded({"box 111 yes/no -> 6", "end 1"}), 1, 0},
        {"success, restart declined", Kelm(), kNeverBreak, {kIdYes, kIdNo},
         Downloaded({"box 111 yes/no -> 7", "end 2"}), 1, 0},
    };
    for (const Case& c : cases) {
        CMachine machine(CaseFolder(), {c.drive}, kFirmware, g_entryTable, c.breakOn);
        machine.OpenAndForget();
        machine.view.answers = c.answers;
        g_exitCode = c.exitBefore;
        machine.Flow().OnUpdate();
        EXPECT_EQ(machine.view.events, c.events) << c.name;
        EXPECT_EQ(g_exitCode, c.exitAfter) << c.name;
        EXPECT_TRUE(machine.view.AllAnswersUsed()) << c.name;
        EXPECT_FALSE(machine.view.ProgressShown()) << c.name;
    }
}

TEST_F(MainDialogUpdate, DeclinedConfirmationSendsNothing)
{
    CMachine machine(CaseFolder(), {Kelm()}, kFirmware);
    machine.OpenAndForget();
    machine.view.answers = {kIdNo};
    machine.Flow().OnUpdate();
    EXPECT_TRUE(machine.transport.Log().empty());
}

TEST_F(MainDialogUpdate, YesToTheRemovalBoxTestsTheDriveAgain)
{
    CMachine machine(CaseFolder(), {WithMedium({true, false})}, kFirmware);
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
    CMachine machine(CaseFolder(), {WithMedium({true, false})}, kFirmware);
    machine.OpenAndForget();
    machine.view.answers = {kIdYes, kIdNo, kIdOk, kIdYes, kIdYes};
    machine.Flow().OnUpdate();
    EXPECT_EQ(machine.view.events, (Events{kConfirmYes, kRemoveNo, kStopped}))
        << "Update stays enabled, the dialog open";
    EXPECT_EQ(g_exitCode, 1);

    machine.transport.Drive(0).SetMedium({false, false});
    machine.view.events.clear();
    machine.Flow().OnUpdate();
    EXPECT_EQ(machine.view.events,
              (Events{kConfirmYes, "progress start", "progress stop", "front",
                      "box 111 yes/no -> 6", "end 1"}));
    EXPECT_EQ(g_exitCode, 0) << "the update succeeded in this dialog";
}

TEST_F(MainDialogUpdate, ASuccessfulUpdateSendsTheWholeSequenceAndTheDriveTakesTheFirmware)
{
    CMachine machine(CaseFolder(), {OtherDrive(), Kelm()}, kFirmware);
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

}  // namespace
