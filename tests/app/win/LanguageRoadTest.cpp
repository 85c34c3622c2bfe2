// The user's road in a shipped language module: the test build with the
// module of the system locale beside it (ZVP_ROAD_LANGUAGE_MODULE, one
// ctest entry a locale), every window's texts read from that module's own
// resources, a screenshot of each. The tables' rows run in the same entries
// (RoadMain.EveryRowOfTheOpeningTable, RoadUpdate.EveryRowOfTheFailureTable...),
// their messages then also the module's.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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
using program_windows::ChosenModuleSuffix;
using program_windows::MissingTemplateTexts;
using program_test::Narrow;

// The screenshot's name: the window and the module's suffix.
std::string Shot(const std::string& window)
{
    return CurrentTestName(window + Narrow(ChosenModuleSuffix()));
}

std::string OwnResource(HMODULE module, UINT id)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"LICENSE");
    if (found == nullptr)
        return std::string();
    return std::string(static_cast<const char*>(LockResource(LoadResource(module, found))),
                       SizeofResource(module, found));
}

TEST(LanguageRoad, ConsentMainAboutProgressAndSuccessShowTheModulesTexts)
{
    ASSERT_FALSE(GetEnvironment("ZVP_ROAD_LANGUAGE_MODULE").empty());
    ASSERT_FALSE(ChosenModuleSuffix().empty()) << "a locale that chooses a module";
    CRoadSetup setup;
    setup.files = ui_test::UpdateFirmware();
    CRoad road("", setup);
    ASSERT_NE(road.Texts(), road.Program()) << "the module is read";

    // The consent dialog: the module's agreement, prompt and buttons.
    HWND consent = road.WaitForDialog("consent");
    ASSERT_NE(consent, nullptr);
    const std::string agreement = road.Resource(L"LICENSE", IDR_LICENSE);
    EXPECT_FALSE(agreement.empty());
    EXPECT_TRUE(agreement != OwnResource(road.Program(), IDR_LICENSE)) << "the English agreement";
    EXPECT_EQ(Narrow(ReadText(GetDlgItem(consent, IDC_AGREEMENT_TEXT))), agreement);
    // Each of the agreement's lines on one row of its field, in the
    // module's font: a line the field wraps breaks in mid-sentence.
    const CFieldRows rows = ReadRows(GetDlgItem(consent, IDC_AGREEMENT_TEXT));
    EXPECT_GT(rows.lines, 1u);
    EXPECT_EQ(rows.rows, rows.lines) << "the first line that wraps, line " << rows.firstWrapped
                                     << ": " << ToCodePage(rows.wrappedText, CP_UTF8);
    EXPECT_EQ(Narrow(ReadText(GetDlgItem(consent, IDC_CONSENT_PROMPT))), road.Text("102"));
    EXPECT_EQ(MissingTemplateTexts(consent, IDD_CONSENT, road.Texts(), road.Program()), "");
    EXPECT_TRUE(SaveScreenshot(consent, Shot("consent")));
    road.Press(consent, IDOK, true);

    // The main dialog with the drive ready: the message, the label and the buttons.
    HWND mainDialog = road.WaitForDialog("main");
    ASSERT_NE(mainDialog, nullptr);
    const CMainShown shown = ReadMain(mainDialog);
    EXPECT_EQ(Narrow(shown.message), road.Text(std::string(ui_test::kReadyField).substr(6)));
    EXPECT_TRUE(shown.updateEnabled);
    EXPECT_EQ(MissingTemplateTexts(mainDialog, IDD_MAIN, road.Texts(), road.Program()), "");
    EXPECT_EQ(FirstUnbrokenLine(GetDlgItem(mainDialog, IDC_MESSAGE)), -1);
    EXPECT_TRUE(SaveScreenshot(mainDialog, Shot("main")));

    // The About box from the system menu.
    ASSERT_TRUE(PostMessageW(mainDialog, WM_SYSCOMMAND, IDM_ABOUTBOX, 0));
    HWND about = road.WaitForDialog("about");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(MissingTemplateTexts(about, IDD_ABOUTBOX, road.Texts(), road.Program()), "");
    EXPECT_TRUE(SaveScreenshot(about, Shot("about")));
    road.Press(about, IDOK, true);

    // Update: the confirmation, the progress window, the success box.
    road.Press(mainDialog, IDOK);
    const CMessageBoxInfo confirmation = road.WaitForBox();
    ASSERT_NE(confirmation.window, nullptr);
    road.ExpectBox(confirmation, road.Text("116(\"RX-318K-P\",\"D.AD\")"), "yes/no question");
    EXPECT_TRUE(SaveScreenshot(confirmation.window, Shot("confirmation")));
    road.Press(confirmation.window, IDYES, true);
    HWND progress = road.WaitForDialog("progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(Narrow(ReadText(progress)), road.Text("117"));
    EXPECT_EQ(Narrow(ReadText(GetDlgItem(progress, IDC_PROGRESS_TEXT))), road.Text("118"));
    EXPECT_TRUE(SaveScreenshot(progress, Shot("progress")));
    const CMessageBoxInfo done = road.WaitForBox();
    ASSERT_NE(done.window, nullptr);
    road.ExpectBox(done, road.Text("111"), "yes/no");
    EXPECT_TRUE(SaveScreenshot(done.window, Shot("success")));
    road.Press(done.window, IDNO, true);
    EXPECT_EQ(road.ExitCode(), 0u);
}

}  // namespace
