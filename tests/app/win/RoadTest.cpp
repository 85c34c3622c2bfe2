// The user's road in the real program under Wine, driven by the robot from
// outside: the consent dialog, the main dialog over simulated drives with
// every row of its failure table (the rows the native tests run against
// the flow, tests/ui/MainDialogRows.h), Back, the update with its boxes
// and progress window, the restart and its messages, and the exit code.
// Every text is compared byte for byte with what the program's string
// table gives after the insertions.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "device/OperationCodes.h"
#include "framework/MessageBoxType.h"
#include "res/resource.h"
#include "robot/win/Capture.h"
#include "robot/win/Paths.h"
#include "robot/win/Window.h"
#include "tests/app/win/ProgramRun.h"
#include "tests/app/win/Road.h"
#include "tests/catalogue/ZvpFixtures.h"
#include "tests/robot/win/TestName.h"

namespace {

using namespace road_test;
using namespace robot;
using namespace ui_test;
using program_test::Narrow;
using program_windows::Send;

const char kPrompt[] =
    "If you accept this license agreement, press \"I Agree\" to continue. \r\n"
    "Otherwise press \"I Don't Agree\" to exit this program.\r\n ";
const char kTokenFailed[] = "NG OpenProcessToken while restar your system.";
const char kPrivilegeFailed[] = "NG AdjustTokenPrivileges while restart your system.";
const char kRestartRefused[] = "NG ExitWindowsEx on Win2K or WinXP.";
// The message of the rows' ready field, without its "field ".
const std::string kReadyMessage = std::string(kReadyField).substr(6);

// The default drive, E:, with its firmware file: ready for the update.
CRoadSetup ReadyDrive()
{
    CRoadSetup setup;
    setup.files = UpdateFirmware();
    return setup;
}

// The consent dialog accepted: the main dialog; null when either does not come.
HWND Agree(CRoad& road)
{
    HWND consent = road.WaitForDialog("consent");
    if (consent == nullptr)
        return nullptr;
    road.Press(consent, IDOK, true);
    return road.WaitForDialog("main");
}

// Update pressed and its confirmation answered Yes: the progress window;
// null, with a failure, when the confirmation or the window does not come.
HWND ConfirmUpdate(CRoad& road, HWND mainDialog)
{
    road.Press(mainDialog, IDOK);
    const CMessageBoxInfo confirmation = road.WaitForBox();
    if (confirmation.window == nullptr) {
        ADD_FAILURE() << "no confirmation came";
        return nullptr;
    }
    road.Press(confirmation.window, IDYES, true);
    return road.WaitForDialog("progress");
}

// Exit pressed in the main dialog: the program ends with exit code 1.
void ExitWithOne(CRoad& road, HWND mainDialog)
{
    road.Press(mainDialog, IDCANCEL, true);
    EXPECT_EQ(road.ExitCode(), 1u);
}

// The restart requests the test build logged.
std::vector<std::string> RestartRequests(const CRoad& road)
{
    std::vector<std::string> requests;
    for (const std::string& event : road.Events()) {
        if (event.rfind("ExitWindowsEx ", 0) == 0)
            requests.push_back(event);
    }
    return requests;
}

// The packets of a drive log as the tests read them: the operation code in
// hexadecimal, with what tells the commands of one code apart.
std::vector<std::string> Commands(const CDriveLog& log)
{
    std::vector<std::string> commands;
    char text[64] = {};
    for (const SimCommandRecord& p : log.packets) {
        const uint8_t opcode = p.cdb.empty() ? 0xFF : p.cdb[0];
        if (opcode == scsi_op::kInquiry && p.cdb.size() >= 6)
            std::snprintf(text, sizeof text, "12 control %02X", p.cdb[5]);
        else if (opcode == scsi_op::kWriteBuffer && p.cdb.size() >= 3 && (p.cdb[1] & 0x1F) == 6)
            std::snprintf(text, sizeof text, "3B mode 6 buffer %u length %u", p.cdb[2], p.length);
        else if (opcode == scsi_op::kWriteBuffer && p.cdb.size() >= 2)
            std::snprintf(text, sizeof text, "3B mode %u length %u", p.cdb[1] & 0x1F, p.length);
        else if (opcode == scsi_op::kPreventAllowMediumRemoval && p.cdb.size() >= 5)
            std::snprintf(text, sizeof text, "1E prevent %u", p.cdb[4]);
        else
            std::snprintf(text, sizeof text, "%02X", opcode);
        commands.push_back(text);
    }
    return commands;
}

size_t CountOf(const std::vector<std::string>& commands, const std::string& command)
{
    return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
}

// "box MESSAGE TYPE -> BUTTON" of a row: its parts.
bool ParseBoxEvent(const std::string& event, std::string& message, std::string& type, int& button)
{
    const size_t arrow = event.rfind(" -> ");
    if (event.rfind("box ", 0) != 0 || arrow == std::string::npos)
        return false;
    button = std::stoi(event.substr(arrow + 4));
    const std::string described = event.substr(4, arrow - 4);
    for (const char* kind : {"yes/no question", "ok error", "ok warning", "yes/no", "ok"}) {
        const std::string suffix = std::string(" ") + kind;
        if (described.size() > suffix.size() &&
            described.compare(described.size() - suffix.size(), suffix.size(), suffix) == 0) {
            message = described.substr(0, described.size() - suffix.size());
            type = kind;
            return true;
        }
    }
    return false;
}

// A table row's name as the name of its case: letters, digits and '_'.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

TEST(RoadConsent, TheAgreementAndThePromptAsTheProgramCarriesThem)
{
    CRoad road("", CRoadSetup());
    HWND consent = road.WaitForDialog("consent");
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(ReadText(consent), L"ZVP Updater[ RX-318K-P VD.AD ]");
    const std::string agreement = road.Resource(L"LICENSE", IDR_LICENSE);
    ASSERT_EQ(agreement.size(), 4625u);
    HWND field = GetDlgItem(consent, IDC_AGREEMENT_TEXT);
    EXPECT_EQ(Narrow(ReadText(field)), agreement) << "every byte of the resource, and no more";
    EXPECT_EQ(Send(field, EM_GETFIRSTVISIBLELINE), 0u) << "scrolled to its top";
    EXPECT_EQ(Narrow(ReadText(GetDlgItem(consent, IDC_CONSENT_PROMPT))), road.Text("102"));
    EXPECT_EQ(road.Text("102"), kPrompt);
    EXPECT_TRUE(SaveScreenshot(consent, CurrentTestName()));
    road.Press(consent, IDCANCEL, true);
    EXPECT_EQ(road.ExitCode(), 1u);
}

TEST(RoadConsent, DeclinedAnyWayTheProgramEndsWithOneAndNoMainDialog)
{
    const struct {
        const char* name;
        void (*press)(HWND consent);
    } kDeclines[] = {
        {"I Don't Agree", [](HWND consent) { PostCommand(consent, IDCANCEL); }},
        {"Escape", [](HWND consent) { EXPECT_TRUE(PressKeys(consent, {VK_ESCAPE})); }},
        {"the close box",
         [](HWND consent) { PostMessageW(consent, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& decline : kDeclines) {
        SCOPED_TRACE(decline.name);
        CRoad road(decline.name, CRoadSetup());
        HWND consent = road.WaitForDialog("consent");
        ASSERT_NE(consent, nullptr);
        decline.press(consent);
        EXPECT_TRUE(WaitForWindowGone(consent));
        EXPECT_EQ(road.ExitCode(), 1u);
        // A main dialog would have scanned the drives.
        EXPECT_TRUE(road.DriveLog().packets.empty()) << "no main dialog";
    }
}

TEST(RoadConsent, BackShowsANewConsentAndAFreshScanSelectsTheFirstDriveAgain)
{
    // E: has no file of its own; F: has.
    CRoadSetup setup;
    setup.drives = "E:;F:,rev=0.9A";
    setup.table = "two-families";
    setup.files = {{"B.ZVP", zvp_fixtures::DadFile()}};
    CRoad road("", setup);
    HWND consent = road.WaitForDialog("consent");
    ASSERT_NE(consent, nullptr);
    // The user reads on before agreeing.
    HWND agreement = GetDlgItem(consent, IDC_AGREEMENT_TEXT);
    Send(agreement, EM_LINESCROLL, 0, 20);
    ASSERT_GT(Send(agreement, EM_GETFIRSTVISIBLELINE), 0u);
    road.Press(consent, IDOK, true);

    HWND first = road.WaitForDialog("main");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ReadMain(first).selected, 0);
    road.SelectDrive(first, 1);
    const CMainShown picked = ReadMain(first);
    EXPECT_EQ(picked.selected, 1);
    EXPECT_TRUE(picked.updateEnabled);
    EXPECT_EQ(Narrow(picked.message), road.Text(kReadyMessage));
    road.Press(first, IDC_BACK, true);

    consent = road.WaitForDialog("consent");
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(Send(GetDlgItem(consent, IDC_AGREEMENT_TEXT), EM_GETFIRSTVISIBLELINE), 0u)
        << "a new consent dialog, at the top of the agreement";
    road.Press(consent, IDOK, true);
    HWND second = road.WaitForDialog("main");
    ASSERT_NE(second, nullptr);
    const CMainShown again = ReadMain(second);
    EXPECT_EQ(again.drives.size(), 2u);
    EXPECT_EQ(again.selected, 0) << "the first drive, selected again";
    EXPECT_FALSE(again.updateEnabled);
    EXPECT_EQ(Narrow(again.message), road.Text("112(\"RX-318K-P\")"));
    ExitWithOne(road, second);
    // Two scans, each with the vendor INQUIRY of both drives.
    EXPECT_EQ(CountOf(Commands(road.DriveLog()), "12 control 80"), 4u);
}

TEST(RoadConsent, BackThenDontAgreeEndsWithOneWhateverTheMainDialogHadSet)
{
    CRoad road("", ReadyDrive());
    HWND mainDialog = Agree(road);
    ASSERT_NE(mainDialog, nullptr);
    ASSERT_TRUE(ReadMain(mainDialog).updateEnabled) << "ready: nothing set the exit code yet";
    road.Press(mainDialog, IDC_BACK, true);
    HWND consent = road.WaitForDialog("consent");
    ASSERT_NE(consent, nullptr);
    road.Press(consent, IDCANCEL, true);
    EXPECT_EQ(road.ExitCode(), 1u);
}

// The program's private bytes: its commit charge, which Windows and Wine
// both report as PagefileUsage (Wine leaves PrivateUsage at 0).
SIZE_T PrivateBytesOf(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    EXPECT_TRUE(GetProcessMemoryInfo(process, &counters, sizeof counters));
    return counters.PagefileUsage;
}

TEST(RoadConsent, BackAndIAgreeAgainAndAgainLeaveNoPicturesBehind)
{
    CRoadSetup setup;
    setup.drives = "none";
    CRoad road("", setup);
    // Back, then I Agree: one loop; the first few fill the caches.
    constexpr int kWarmUp = 5, kLoops = 40;
    SIZE_T before = 0;
    HWND mainDialog = nullptr;
    for (int loop = 0; loop < kWarmUp + kLoops; ++loop) {
        if (loop == kWarmUp)
            before = PrivateBytesOf(road.Process().GetHandle());
        mainDialog = Agree(road);
        ASSERT_NE(mainDialog, nullptr) << loop;
        road.Press(mainDialog, IDC_BACK, true);
    }
    ASSERT_NE(road.WaitForDialog("consent"), nullptr);
    const double perLoop =
        (static_cast<double>(PrivateBytesOf(road.Process().GetHandle())) - before) / kLoops;
    std::printf("private bytes per Back loop: %.0f\n", perLoop);
    // Two title pictures as the screen holds them, 255 x 34 x 4 bytes each,
    // are about 68 KB: pictures left behind stand far above this bound.
    EXPECT_LT(perLoop, 16 * 1024.0);
    mainDialog = Agree(road);
    ASSERT_NE(mainDialog, nullptr);
    ExitWithOne(road, mainDialog);
}

TEST(RoadMain, NoDriveShows106WithTheListDisabledAndBackAndExitWork)
{
    CRoadSetup setup;
    setup.drives = "none";
    CRoad road("", setup);
    HWND mainDialog = Agree(road);
    ASSERT_NE(mainDialog, nullptr);
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        const CMainShown shown = ReadMain(mainDialog);
        EXPECT_EQ(Narrow(shown.message), road.Text("106(\"RX-318K-P\")"));
        EXPECT_EQ(Narrow(shown.message), "No RX-318K-P drive found.");
        EXPECT_TRUE(shown.drives.empty());
        EXPECT_FALSE(shown.listEnabled);
        EXPECT_FALSE(shown.updateEnabled);
        if (showing == 0) {
            EXPECT_TRUE(SaveScreenshot(mainDialog, CurrentTestName()));
            road.Press(mainDialog, IDC_BACK, true);
            mainDialog = Agree(road);
            ASSERT_NE(mainDialog, nullptr);
        }
    }
    ExitWithOne(road, mainDialog);
}

// Every row of the opening's table, a case each (named after the row): the
// list, the selection, the buttons and the field as the real dialog shows
// them. Exit then ends the program with 1 whatever the row set.
class RoadMainRows : public testing::TestWithParam<COpenRow> {};
INSTANTIATE_TEST_SUITE_P(, RoadMainRows, testing::ValuesIn(OpenRows()), RowName<COpenRow>);

TEST_P(RoadMainRows, EveryRowOfTheOpeningTable)
{
    const COpenRow& row = GetParam();
    CRoadSetup setup;
    setup.drives = row.drives;
    setup.table = row.table;
    setup.files = row.files;
    CRoad road("", setup);
    HWND mainDialog = Agree(road);
    if (mainDialog == nullptr)
        return;
    std::vector<std::wstring> drives;
    int selected = -1;
    bool update = false, list = true;
    std::string field;
    for (const std::string& event : row.events) {
        if (event.rfind("add ", 0) == 0)
            drives.push_back(FromCodePage(event.substr(4)));
        else if (event.rfind("select ", 0) == 0)
            selected = std::stoi(event.substr(7));
        else if (event == "update on" || event == "update off")
            update = event == "update on";
        else if (event == "list off")
            list = false;
        else if (event.rfind("field ", 0) == 0)
            field = road.Text(event.substr(6));
        else
            ADD_FAILURE() << "an event the robot cannot check: " << event;
    }
    const CMainShown shown = ReadMain(mainDialog);
    EXPECT_EQ(shown.drives, drives);
    EXPECT_EQ(shown.selected, selected);
    EXPECT_EQ(shown.updateEnabled, update);
    EXPECT_EQ(shown.listEnabled, list);
    EXPECT_EQ(Narrow(shown.message), field);
    ExitWithOne(road, mainDialog);
}

// The file is replaced after its head was judged, before it is read whole
// (the test build's swap, when the updater takes the drive): the image that
// would be sent names another drive, so no file is acceptable and Update
// does nothing, even when its command reaches the dialog.
TEST(RoadMain, AFileReplacedAfterItsHeadWasJudgedIsNotSent)
{
    CRoadSetup setup = ReadyDrive();
    setup.files.push_back({"RX-318K-P_DAD.ZVP.swap",
                           zvp_fixtures::MakeFile("KELM", "RX-900", "DAD", {1, 2, 3, 4}, 2)});
    setup.swap = "RX-318K-P_DAD.ZVP";
    CRoad road("", setup);
    HWND mainDialog = Agree(road);
    ASSERT_NE(mainDialog, nullptr);
    const CMainShown shown = ReadMain(mainDialog);
    EXPECT_EQ(Narrow(shown.message), road.Text("112(\"RX-318K-P\")"));
    EXPECT_FALSE(shown.updateEnabled);
    EXPECT_TRUE(SaveScreenshot(mainDialog, CurrentTestName()));
    // Update's command, then Exit: a confirmation would hold the Exit in
    // its own loop and the program would not end.
    ASSERT_TRUE(PostCommand(mainDialog, IDOK));
    ExitWithOne(road, mainDialog);
    const std::vector<std::string> commands = Commands(road.DriveLog());
    EXPECT_EQ(commands, (std::vector<std::string>{"12 control 80", "12 control 00", "46"}))
        << "the scan alone";
}

TEST(RoadMain, TheFirmwareFileMustLieInTheCurrentFolderNotBesideTheProgram)
{
    CRoadSetup setup = ReadyDrive();
    setup.elsewhere = true;
    CRoad road("", setup);
    HWND mainDialog = Agree(road);
    ASSERT_NE(mainDialog, nullptr);
    EXPECT_EQ(Narrow(ReadMain(mainDialog).message), road.Text("112(\"RX-318K-P\")"));
    ExitWithOne(road, mainDialog);
}

TEST(RoadMain, AReadyDriveShowsModelVersionAndTheCautionsOnLinesOfTheirOwn)
{
    CRoad road("", ReadyDrive());
    HWND mainDialog = Agree(road);
    ASSERT_NE(mainDialog, nullptr);
    const std::string shown = Narrow(ReadMain(mainDialog).message);
    EXPECT_EQ(shown, road.Text(kReadyMessage));
    EXPECT_EQ(shown.find("A RX-318K-P was found that could be updated to firmware revision D.AD.\r\n"),
              0u);
    // String 115's bare line feeds arrive as CR LF, and each breaks its line.
    EXPECT_NE(shown.find("\r\n  2. Do not access RX-318K-P while update is in process.\r\n"),
              std::string::npos);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\n') {
            EXPECT_TRUE(i > 0 && shown[i - 1] == '\r') << "a bare line feed at " << i;
        }
    }
    EXPECT_EQ(FirstUnbrokenLine(GetDlgItem(mainDialog, IDC_MESSAGE)), -1);
    EXPECT_TRUE(SaveScreenshot(mainDialog, CurrentTestName()));

    // The confirmation names them too; No changes nothing.
    road.Press(mainDialog, IDOK);
    const CMessageBoxInfo confirmation = road.WaitForBox();
    ASSERT_NE(confirmation.window, nullptr);
    road.ExpectBox(confirmation, "Update your RX-318K-P's firmware to version D.AD ?",
                   "yes/no question");
    road.Press(confirmation.window, IDNO, true);
    EXPECT_TRUE(ReadMain(mainDialog).updateEnabled);
    ExitWithOne(road, mainDialog);
    EXPECT_EQ(CountOf(Commands(road.DriveLog()), "00"), 0u) << "no readiness test";
}

// Every row of the update's table in the real windows, a case each (named
// after the row, so that ctest can share the rows out): each box with its
// text, buttons and icon, answered as the row answers it; the progress
// window; the dialog's end; the exit code and the restart requests.
class RoadUpdateRows : public testing::TestWithParam<CUpdateRow> {};
INSTANTIATE_TEST_SUITE_P(, RoadUpdateRows, testing::ValuesIn(UpdateRows()), RowName<CUpdateRow>);

TEST_P(RoadUpdateRows, EveryRowOfTheFailureTableAndBothSuccesses)
{
    const CUpdateRow& row = GetParam();
    CRoadSetup setup = ReadyDrive();
    setup.drives = row.drives;
    setup.breakOn = row.breakOn;
    CRoad road("", setup);
    HWND mainDialog = Agree(road);
    if (mainDialog == nullptr)
        return;
    EXPECT_TRUE(ReadMain(mainDialog).updateEnabled) << "the drive is ready";
    road.Press(mainDialog, IDOK);  // posted: the confirmation opens

    HWND progress = nullptr;
    int ending = 0;  // the dialog's result, 0 while it is open
    for (const std::string& event : row.events) {
        std::string message, type;
        int button = 0;
        if (ParseBoxEvent(event, message, type, button)) {
            const CMessageBoxInfo box = road.WaitForBox();
            if (box.window == nullptr)
                break;
            road.ExpectBox(box, road.Text(message), type);
            road.Press(box.window, button, true);
        } else if (event == "update off") {
            // Disabled before the progress window opens: checked there.
        } else if (event == "progress start") {
            progress = road.WaitForDialog("progress");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(mainDialog, IDOK)))
                << "Update disabled while the firmware goes out";
        } else if (event == "progress stop") {
            EXPECT_TRUE(progress == nullptr || WaitForWindowGone(progress));
        } else if (event == "front" || event == "drop input") {
            // Not seen from outside: the next box shows in front of the
            // dialog, and what waited for the dialog is gone.
        } else if (event.rfind("end ", 0) == 0) {
            ending = std::stoi(event.substr(4));
            EXPECT_TRUE(WaitForWindowGone(mainDialog)) << "the dialog ends";
        } else {
            ADD_FAILURE() << "an event the robot cannot check: " << event;
        }
    }
    if (ending == 0) {
        EXPECT_TRUE(ReadMain(mainDialog).updateEnabled) << "the dialog stays, Update enabled";
        ExitWithOne(road, mainDialog);
    } else {
        EXPECT_EQ(road.ExitCode(), static_cast<DWORD>(row.exitAfter));
    }
    EXPECT_EQ(RestartRequests(road).size(), ending == kIdOk ? 1u : 0u);
}

TEST(RoadUpdate, YesRepeatsTheReadinessTestAndAfterAStopUpdateStartsOver)
{
    CRoadSetup setup = ReadyDrive();
    setup.drives = "E:,disc";
    CRoad road("", setup);
    HWND mainDialog = Agree(road);
    ASSERT_NE(mainDialog, nullptr);
    const std::string confirm = road.Text("116(\"RX-318K-P\",\"D.AD\")");
    const std::string remove = road.Text("107(\"RX-318K-P\")");
    EXPECT_EQ(remove,
              "Remove the disc from the RX-318K-P and close the tray please.\r\n\r\n"
              "Then click \"YES\" to continue.");
    const struct {
        std::string text;
        const char* type;
        int button;
    } kBoxes[] = {{confirm, "yes/no question", IDYES},
                  {remove, "yes/no question", IDYES},  // tests the drive again
                  {remove, "yes/no question", IDNO},
                  {road.Text("108"), "ok warning", IDOK}};
    road.Press(mainDialog, IDOK);
    for (const auto& expected : kBoxes) {
        const CMessageBoxInfo box = road.WaitForBox();
        ASSERT_NE(box.window, nullptr);
        road.ExpectBox(box, expected.text, expected.type);
        road.Press(box.window, expected.button, true);
    }
    ASSERT_TRUE(IsWindowVisible(mainDialog)) << "the dialog stays";
    EXPECT_TRUE(ReadMain(mainDialog).updateEnabled);

    road.Press(mainDialog, IDOK);
    const CMessageBoxInfo again = road.WaitForBox();
    ASSERT_NE(again.window, nullptr);
    road.ExpectBox(again, confirm, "yes/no question");
    road.Press(again.window, IDNO, true);
    ExitWithOne(road, mainDialog);
    EXPECT_EQ(CountOf(Commands(road.DriveLog()), "00"), 2u) << "two readiness tests";
}

TEST(RoadUpdate, ASuccessfulUpdateSendsTheWholeSequenceAndTheDriveReportsTheNewRevision)
{
    CRoad road("", ReadyDrive());
    HWND mainDialog = Agree(road);
    ASSERT_NE(mainDialog, nullptr);
    HWND progress = ConfirmUpdate(road, mainDialog);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(Narrow(ReadText(progress)), road.Text("117"));
    EXPECT_EQ(Narrow(ReadText(GetDlgItem(progress, IDC_PROGRESS_TEXT))), road.Text("118"));
    EXPECT_TRUE(SaveScreenshot(progress, CurrentTestName("progress")));
    const CMessageBoxInfo done = road.WaitForBox();
    ASSERT_NE(done.window, nullptr);
    EXPECT_FALSE(IsWindowVisible(progress)) << "the progress window closed first";
    road.ExpectBox(done, road.Text("111"), "yes/no");
    EXPECT_EQ(Narrow(done.text),
              "Firmware has been updated successfully.\r\nPlease restart your computer for the "
              "changes to take affect.\r\n\r\nRestart your computer?");
    EXPECT_EQ(GetWindow(done.window, GW_OWNER), mainDialog) << "in front of the main dialog";
    EXPECT_TRUE(SaveScreenshot(done.window, CurrentTestName("success")));
    road.Press(done.window, IDYES, true);
    EXPECT_TRUE(WaitForWindowGone(mainDialog));
    EXPECT_EQ(road.ExitCode(), 0u);
    EXPECT_EQ(RestartRequests(road), std::vector<std::string>{"ExitWindowsEx 0x12 0 accepted"});

    const CDriveLog log = road.DriveLog();
    const std::vector<std::string> expected = {
        // The scan: vendor INQUIRY, standard INQUIRY, GET CONFIGURATION.
        "12 control 80", "12 control 00", "46",
        // The readiness test: no disc (refused), the media event, the lock.
        "00", "4A", "1E prevent 1",
        // The download: the header block, every data block, the save.
        "3B mode 4 length 128", "3B mode 6 buffer 0 length 2", "3B mode 6 buffer 1 length 2",
        "3B mode 6 buffer 2 length 2", "3B mode 6 buffer 3 length 2", "3B mode 7 length 0"};
    EXPECT_EQ(Commands(log), expected);
    for (const SimCommandRecord& packet : log.packets)
        EXPECT_EQ(packet.device, "E:");
    ASSERT_EQ(log.drives.size(), 1u);
    EXPECT_EQ(log.drives[0].name, "E:");
    EXPECT_EQ(log.drives[0].revision, "DAD") << "the new revision, as INQUIRY reports it";
    EXPECT_EQ(log.drives[0].vendorRevision, "DAD");
    EXPECT_EQ(log.drives[0].taken, 1);
    // The data bytes 01 to 08, as the file holds them.
    EXPECT_EQ(log.drives[0].dataBytes, 8u);
    EXPECT_EQ(log.drives[0].checksum, "0x1410");
}

// While the firmware goes out the dialog's thread reads no messages: a
// second press of Update (its command and a click posted to the button)
// and a close (WM_CLOSE and the close box) wait in its queue. They are
// dropped once the download has ended: no second confirmation, no second
// download, and after the success the exit code stays 0.
TEST(RoadUpdate, PressesAndClosesDuringTheDownloadAreDropped)
{
    CRoadSetup setup = ReadyDrive();
    setup.drives = "E:,save=2000";  // the save keeps the thread busy
    CRoad road("", setup);
    HWND mainDialog = Agree(road);
    ASSERT_NE(mainDialog, nullptr);
    HWND progress = ConfirmUpdate(road, mainDialog);
    ASSERT_NE(progress, nullptr);
    HWND update = GetDlgItem(mainDialog, IDOK);
    EXPECT_FALSE(IsWindowEnabled(update));
    // Posted: the dialog's thread is busy with the drive.
    EXPECT_TRUE(PostCommand(mainDialog, IDOK));
    EXPECT_TRUE(PostClick(update));
    EXPECT_TRUE(PostMessageW(mainDialog, WM_CLOSE, 0, 0));
    EXPECT_TRUE(PostMessageW(mainDialog, WM_SYSCOMMAND, SC_CLOSE, 0));
    EXPECT_TRUE(IsWindowVisible(progress)) << "all of it posted while the download ran";
    EXPECT_TRUE(SaveScreenshot(progress, CurrentTestName("progress")));

    const CMessageBoxInfo done = road.WaitForBox();
    ASSERT_NE(done.window, nullptr);
    road.ExpectBox(done, road.Text("111"), "yes/no");
    EXPECT_TRUE(SaveScreenshot(done.window, CurrentTestName("success")));
    EXPECT_TRUE(IsWindowVisible(mainDialog)) << "no close ended the dialog";
    EXPECT_FALSE(IsWindowEnabled(update));
    road.Press(done.window, IDNO, true);
    EXPECT_TRUE(WaitForWindowGone(mainDialog));
    EXPECT_EQ(road.ExitCode(), 0u);

    const std::vector<std::string> commands = Commands(road.DriveLog());
    EXPECT_EQ(CountOf(commands, "00"), 1u) << "one readiness test";
    EXPECT_EQ(CountOf(commands, "3B mode 4 length 128"), 1u);
    EXPECT_EQ(CountOf(commands, "3B mode 7 length 0"), 1u) << "one download";
    const CDriveLog log = road.DriveLog();
    ASSERT_EQ(log.drives.size(), 1u);
    EXPECT_EQ(log.drives[0].taken, 1);
    ASSERT_FALSE(log.packets.empty());
    EXPECT_GE(log.packets.back().microseconds, 2000000u) << "the save took its time";
}

TEST(RoadRestart, EachFailingStepShowsItsMessageAndTheExitCodeStaysZero)
{
    const struct {
        const char* seam;
        std::vector<std::string> messages;
        const char* request;
    } kCases[] = {
        // Without a token the privilege step fails as well.
        {"no-token", {kTokenFailed, kPrivilegeFailed}, "ExitWindowsEx 0x12 0 accepted"},
        {"not-assigned", {kPrivilegeFailed}, "ExitWindowsEx 0x12 0 accepted"},
        {"refused", {kRestartRefused}, "ExitWindowsEx 0x12 0 refused"},
        // A user without the shutdown privilege.
        {"not-assigned,refused", {kPrivilegeFailed, kRestartRefused}, "ExitWindowsEx 0x12 0 refused"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seam);
        CRoadSetup setup = ReadyDrive();
        setup.restart = c.seam;
        CRoad road(c.seam, setup);
        HWND mainDialog = Agree(road);
        if (mainDialog == nullptr)
            continue;
        road.Press(mainDialog, IDOK);
        for (int answer : {IDYES, IDYES}) {  // the confirmation, then the restart
            const CMessageBoxInfo box = road.WaitForBox();
            ASSERT_NE(box.window, nullptr);
            road.Press(box.window, answer, true);
        }
        for (const std::string& message : c.messages) {
            const CMessageBoxInfo box = road.WaitForBox();
            ASSERT_NE(box.window, nullptr);
            road.ExpectBox(box, message, "ok question");
            if (&message == &c.messages.front()) {
                EXPECT_TRUE(SaveScreenshot(box.window, CurrentTestName(c.seam)));
            }
            road.Press(box.window, IDOK, true);
        }
        EXPECT_EQ(road.ExitCode(), 0u);
        EXPECT_EQ(RestartRequests(road), std::vector<std::string>{c.request});
    }
}

TEST(RoadShipped, TheShippedProgramBindsNoSimulatedDrive)
{
    // Its drives are the prefix's, which answer no pass-through under Wine.
    CRoadSetup setup = ReadyDrive();
    setup.shipped = true;
    CRoad road("", setup);
    HWND mainDialog = Agree(road);
    ASSERT_NE(mainDialog, nullptr);
    const CMainShown shown = ReadMain(mainDialog);
    EXPECT_EQ(Narrow(shown.message), road.Text("106(\"RX-318K-P\")"));
    EXPECT_FALSE(shown.listEnabled);
    ExitWithOne(road, mainDialog);
    EXPECT_TRUE(road.Events().empty()) << "no event log";
    EXPECT_TRUE(road.DriveLog().packets.empty()) << "no drive log";
}

}  // namespace
