// The About box: its template, and the box on its own, driven by the robot.
// Opened from the system menu: UpdaterDialogTest.cpp.
#include <windows.h>

#include <gtest/gtest.h>

#include "res/resource.h"
#include "robot/win/Paths.h"
#include "robot/win/Window.h"
#include "tests/robot/win/RobotThread.h"
#include "robot/win/DialogTemplate.h"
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

// The lines the text of a static control takes in its own font and width,
// as the control breaks it (SS_LEFT breaks at words).
int LinesShown(HWND control)
{
    const std::wstring text = ReadText(control);
    RECT area = {};
    GetClientRect(control, &area);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return metrics.tmHeight > 0 ? (area.bottom - area.top) / metrics.tmHeight : 0;
}

// The box in the font it was laid out in, MS Sans Serif 8 (Wine's own
// under Wine): dialog base units of 6 by 13 pixels as on Windows at 96
// dots per inch, and every text on one line of its 82 units.
TEST(AboutDialog, ShowsItsTextsOnOneLineEachInItsOwnFont)
{
    CAboutDialog about;
    const INT_PTR result = ShowWithRobot([&] { return about.DoModal(); }, [&](DWORD thread) {
        HWND box = WaitForThreadDialog(thread, L"About ZvpUpdater");
        ASSERT_NE(box, nullptr);
        RECT units = {0, 0, 4, 8};
        ASSERT_TRUE(MapDialogRect(box, &units));
        EXPECT_EQ(units.right, 6);
        EXPECT_EQ(units.bottom, 13);
        int texts = 0;
        for (HWND child : ListChildren(box)) {
            if (ReadClassName(child) != L"Static" || (ReadStyle(child) & SS_TYPEMASK) != SS_LEFT)
                continue;
            ++texts;
            EXPECT_EQ(LinesShown(child), 1) << ToCodePage(ReadText(child));
        }
        EXPECT_EQ(texts, 2) << "the version and the copyright";
        PostCommand(box, IDOK);
    });
    EXPECT_EQ(result, IDOK);
}

}  // namespace
