// The About box: its template, and the box on its own, driven by the robot.
// Opened from the system menu: UpdaterDialogTest.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/robot/win/RobotThread.h"
#include "tests/robot/win/Window.h"
#include "tests/ui/win/DialogTemplate.h"
#include "tests/ui/win/TemplateExpectations.h"
#include "ui/win/AboutDialog.h"

namespace {

using namespace robot;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr WORD kNoId = 0xFFFF;  // IDC_STATIC

TEST(AboutDialog, TemplateIsTheAboutBox)
{
    DialogTemplate expected;
    expected.frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    expected.frame.cx = 129;
    expected.frame.cy = 81;
    expected.caption = "About ZvpUpdater";
    expected.pointSize = 8;
    expected.font = "MS Sans Serif";
    expected.items = {
        {{kChild | SS_ICON, 0, 11, 17, 20, 20}, kNoId, "static", "#128"},
        {{kChild | WS_GROUP | SS_LEFT | SS_NOPREFIX, 0, 40, 10, 82, 8}, kNoId, "static",
         "ZvpUpdater Version 1.0.1"},
        {{kChild | WS_GROUP | SS_LEFT, 0, 40, 25, 82, 8}, kNoId, "static", "(C) ZvpUpdater team"},
        {{kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY, 0, 40, 38, 82, 12}, IDC_BUILD_CODE,
         "edit", ""},
        {{kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 40, 60, 50, 14}, IDOK, "button", "OK"},
    };
    DialogTemplate actual;
    ASSERT_EQ(ReadDialogTemplate(GetModuleHandleA(nullptr), IDD_ABOUTBOX, actual), "");
    ExpectTemplate(actual, expected);
}

// Shown on its own: OK saves the build code back unchanged and ends the box
// with IDOK, Cancel ends it with IDCANCEL, as the framework's handlers do.
TEST(AboutDialog, OkAndCancelAreTheFrameworks)
{
    for (int command : {IDOK, IDCANCEL}) {
        CAboutDialog about;
        about.m_strBuildCode = "changed";
        const INT_PTR result = ShowWithRobot([&] { return about.DoModal(); }, [&](DWORD thread) {
            HWND box = WaitForThreadDialog(thread, L"About ZvpUpdater");
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(ReadText(GetDlgItem(box, IDC_BUILD_CODE)), L"changed");
            PostCommand(box, command);
        });
        EXPECT_EQ(result, command);
        EXPECT_STREQ(about.m_strBuildCode, "changed");
    }
    EXPECT_STREQ(CAboutDialog().m_strBuildCode, "47RX31KPQ0M5");
}

}  // namespace
