// The About box: its template, and the box on its own.
#include <windows.h>

#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/framework/win/TestDialog.h"
#include "tests/ui/win/ChildWindows.h"
#include "tests/ui/win/DialogTemplate.h"
#include "tests/ui/win/TemplateExpectations.h"
#include "ui/win/AboutDialog.h"

namespace {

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

TEST(AboutDialog, ShowsTheBuildCodeSelectableButNotChangeable)
{
    CTestDialog<CAboutDialog> about;
    std::string shown, afterTyping;
    DWORD selection = 0;
    about.Then([&](CTestDialog<CAboutDialog>& d) {
              HWND code = d.GetDlgItem(IDC_BUILD_CODE);
              shown = WindowText(code);
              SendMessageA(code, EM_SETSEL, 0, -1);
              selection = static_cast<DWORD>(SendMessageA(code, EM_GETSEL, 0, 0));
              SetFocus(code);
              d.Post(WM_CHAR, 'x');
              PostMessageA(code, WM_CHAR, 'x', 0);
              PostMessageA(code, WM_KEYDOWN, VK_DELETE, 0);
          })
        .Then([&](CTestDialog<CAboutDialog>& d) {
            afterTyping = WindowText(d.GetDlgItem(IDC_BUILD_CODE));
            d.PostCommand(IDOK);
        });
    EXPECT_EQ(about.DoModal(), IDOK) << "the framework's OK";
    EXPECT_EQ(shown, "47RX31KPQ0M5");
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 12) << "the whole code selected";
    EXPECT_EQ(afterTyping, "47RX31KPQ0M5");
    EXPECT_STREQ(about.m_strBuildCode, "47RX31KPQ0M5") << "saved back unchanged";
}

TEST(AboutDialog, CancelIsTheFrameworksToo)
{
    CTestDialog<CAboutDialog> about;
    about.Then([](CTestDialog<CAboutDialog>& d) { d.PostCommand(IDCANCEL); });
    EXPECT_EQ(about.DoModal(), IDCANCEL);
}

}  // namespace
