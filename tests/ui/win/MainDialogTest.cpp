// The main dialog's template. The dialog itself runs in the real program,
// driven by the robot (tests/app/win/RoadTest.cpp).
#include <windows.h>

#include <gtest/gtest.h>

#include "res/resource.h"
#include "robot/win/DialogTemplate.h"
#include "tests/ui/win/TemplateExpectations.h"

namespace {

// Compares the main dialog's template, as stored in the test program's resources, with a
// description written out by hand. No window is opened, so the test covers layout, styles, ids and
// order but not behaviour.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr WORD kNoId = 0xFFFF;  // IDC_STATIC

TEST(MainDialog, TemplateIsTheMainDialog)
{
    // "Update" is the default button yet starts out disabled, so the template alone does not let
    // the user begin an update. The drive list's height of 118 includes its dropped-down part, not
    // just the closed box.
    DialogTemplate expected;
    expected.frame.style =
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    expected.frame.exStyle = WS_EX_APPWINDOW;  // a task-bar button of its own
    expected.frame.cx = 267;
    expected.frame.cy = 173;
    expected.caption = "ZvpUpdater";
    expected.pointSize = 8;
    expected.font = "MS Sans Serif";
    // In tab order.
    expected.items = {
        {{kChild | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, 0, 210, 152, 50, 14}, IDOK,
         "button", "Update"},
        {{kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 158, 152, 50, 14}, IDCANCEL, "button", "Exit"},
        {{kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 7, 152, 50, 14}, IDC_BACK, "button", "Back"},
        {{kChild | ES_LEFT | ES_MULTILINE | ES_READONLY, 0, 7, 64, 253, 77}, IDC_MESSAGE, "edit",
         ""},
        {{kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 99, 34, 161, 118},
         IDC_DRIVE_LIST, "combobox", ""},
        {{kChild | SS_BITMAP, 0, 7, 7, 170, 21}, kNoId, "static", "#130"},
        {{kChild | WS_GROUP | SS_LEFT, 0, 7, 38, 65, 8}, kNoId, "static", "TARGET DRIVE : "},
    };
    DialogTemplate actual;
    // A failed read ends the test here with the reader's error text, before the comparison.
    ASSERT_EQ(ReadDialogTemplate(GetModuleHandleA(nullptr), IDD_MAIN, actual), "");
    ExpectTemplate(actual, expected);
}

}  // namespace
