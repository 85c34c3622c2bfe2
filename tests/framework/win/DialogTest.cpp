// The dialog layer on real windows: binding, the message map, data exchange
// and the control classes, each dialog driven from inside by its own posted
// messages (see TestDialog.h).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/win/Brush.h"
#include "framework/win/Button.h"
#include "framework/win/ComboBox.h"
#include "framework/win/Dialog.h"
#include "framework/win/Edit.h"
#include "framework/win/ProgressCtrl.h"
#include "tests/framework/win/FrameworkTestResource.h"
#include "tests/framework/win/TestDialog.h"

namespace {

// A dialog class as the program writes them: data exchange, a message map
// with a command and a notification, handlers that log what ran.
class CControlsDialog : public CDialog {
public:
    CControlsDialog() : CDialog(IDD_TEST_CONTROLS) {}

    // The exchange moves this value into the edit field when the dialog opens and back out when it
    // closes with OK.
    CString m_strText = "initial";
    CButton m_button;
    CEdit m_edit;
    CComboBox m_combo;
    CProgressCtrl m_progress;
    // Handlers append their name in the order they run. Nothing clears the log, so a second
    // showing of the same object adds to it.
    std::vector<std::string> m_log;
    HWND m_hWndAtInit = nullptr;
    // Starts as TRUE so that the check for an invisible window passes only if OnInitDialog has
    // really run.
    BOOL m_bVisibleAtInit = TRUE;

protected:
    BOOL OnInitDialog() override
    {
        m_log.push_back("init");
        m_hWndAtInit = m_hWnd;
        m_bVisibleAtInit = ::IsWindowVisible(m_hWnd);
        return CDialog::OnInitDialog();
    }
    void OnOK() override
    {
        m_log.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        m_log.push_back("cancel");
        CDialog::OnCancel();
    }
    // Serves both directions of the exchange. The control members are bound first, then the text
    // is moved through the same field id.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_TEST_BUTTON, m_button);
        DDX_Control(pDX, IDC_TEST_EDIT, m_edit);
        DDX_Control(pDX, IDC_TEST_COMBO, m_combo);
        DDX_Control(pDX, IDC_TEST_PROGRESS, m_progress);
        DDX_Text(pDX, IDC_TEST_EDIT, m_strText);
    }
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_COMMAND:
            // Without a notification code IsCommand matches only a click: a posted
            // BN_DOUBLECLICKED from the same button must not get in here.
            if (IsCommand(wParam, IDC_TEST_BUTTON)) {
                m_log.push_back("button");
                return TRUE;
            }
            if (IsCommand(wParam, IDC_TEST_COMBO, CBN_SELCHANGE)) {
                m_log.push_back("selchange");
                return TRUE;
            }
            if (IsCommand(wParam, IDC_TEST_THROW)) {
                // Logged before the throw, so the log shows that the handler was reached.
                m_log.push_back("throw");
                throw std::runtime_error("a handler that fails");
            }
            break;
        }
        // Whatever the map does not take goes to the base class; this is how IDOK and IDCANCEL
        // arrive at OnOK and OnCancel.
        return CDialog::OnMessage(message, wParam, lParam, result);
    }
};

using CScriptedDialog = CTestDialog<CControlsDialog>;

TEST(Dialog, IsBoundFromInitDialogOnAndRoutesCommandsThroughItsMap)
{
    CScriptedDialog dialog;
    HWND hWndSeen = nullptr;
    dialog.Then([&](CScriptedDialog& d) {
        hWndSeen = d.m_hWnd;
        d.PostCommand(IDC_TEST_BUTTON);
        d.PostCommand(IDC_TEST_COMBO, CBN_SELCHANGE);
        d.PostCommand(IDC_TEST_BUTTON, BN_DOUBLECLICKED);  // not in the map
        d.PostCommand(IDC_TEST_COMBO, CBN_DROPDOWN);       // nor this
        // Posted last, so the four commands before it are handled while the dialog is still open.
        d.PostCommand(IDCANCEL);
    });

    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_log, (std::vector<std::string>{"init", "button", "selchange", "cancel"}));
    // Nothing reached the object before WM_INITDIALOG (WM_SETFONT comes
    // first and went to the dialog manager).
    EXPECT_EQ(dialog.m_firstMessage, static_cast<UINT>(WM_INITDIALOG));
    EXPECT_NE(dialog.m_hWndAtInit, nullptr);
    // The handle seen in OnInitDialog is the one a later step sees, so the object was bound to its
    // final window from the start.
    EXPECT_EQ(dialog.m_hWndAtInit, hWndSeen);
    EXPECT_FALSE(dialog.m_bVisibleAtInit);
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "the window is gone once DoModal has returned";
}

// Both cases change the field to "typed" after it was filled. OK copies that into m_strText;
// Cancel leaves the member at "initial".
TEST(Dialog, OkSavesTheDataAndCancelDoesNot)
{
    struct Case {
        int command;
        INT_PTR result;
        const char* saved;
    };
    for (const Case& c : {Case{IDOK, IDOK, "typed"}, Case{IDCANCEL, IDCANCEL, "initial"}}) {
        CScriptedDialog dialog;
        CString shown;
        dialog.Then([&](CScriptedDialog& d) {
            shown = d.m_edit.GetWindowText();
            d.m_edit.SetWindowText("typed");
            d.PostCommand(c.command);
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.command;
        EXPECT_STREQ(shown, "initial") << "the exchange filled the field when the dialog opened";
        EXPECT_STREQ(dialog.m_strText, c.saved) << c.command;
    }
}

TEST(Dialog, EndDialogGivesDoModalItsResult)
{
    CScriptedDialog dialog;
    // The step calls EndDialog directly, without OnOK or OnCancel, and DoModal must pass on the
    // number unchanged.
    dialog.Then([](CScriptedDialog& d) { d.EndDialog(42); });
    EXPECT_EQ(dialog.DoModal(), 42);
}

// The step is added once but runs in both showings, because CTestDialog keeps its steps and starts
// again at WM_INITDIALOG. That gives two entries in edits and two "init", "ok" pairs in the log.
TEST(Dialog, AShowingAfterTheFirstBindsTheNewWindows)
{
    CScriptedDialog dialog;
    std::vector<HWND> edits;
    dialog.Then([&](CScriptedDialog& d) {
        edits.push_back(d.m_edit.m_hWnd);
        // Compared with the current child window and not with the first showing's handle, since
        // Windows may hand out the same value again.
        EXPECT_EQ(d.m_edit.m_hWnd, d.GetDlgItem(IDC_TEST_EDIT));
        d.PostCommand(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(edits.size(), 2u);
    EXPECT_EQ(dialog.m_log, (std::vector<std::string>{"init", "ok", "init", "ok"}));
}

// The exception must be caught before it would pass through the window procedure into Windows. The
// button and OK commands queued behind it show that the message loop goes on.
TEST(Dialog, AHandlerThatThrowsLeavesTheDialogRunning)
{
    CScriptedDialog dialog;
    dialog.Then([](CScriptedDialog& d) {
        d.PostCommand(IDC_TEST_THROW);
        d.PostCommand(IDC_TEST_BUTTON);
        d.PostCommand(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_log, (std::vector<std::string>{"init", "throw", "button", "ok"}));
}

TEST(Dialog, ATemplateThatDoesNotExistGivesMinusOne)
{
    // No template has this id, so no window is created; -1 tells that apart from the results a
    // dialog ends with.
    CDialog dialog(4711);
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(Dialog, ControlClassesReachTheirWindows)
{
    CScriptedDialog dialog;
    dialog.Then([](CScriptedDialog& d) {
        EXPECT_EQ(d.m_button.m_hWnd, d.GetDlgItem(IDC_TEST_BUTTON));
        EXPECT_EQ(d.m_combo.m_hWnd, d.GetDlgItem(IDC_TEST_COMBO));
        EXPECT_EQ(d.m_progress.m_hWnd, d.GetDlgItem(IDC_TEST_PROGRESS));

        // AddString returns the index of the new entry. The two texts are in alphabetical order,
        // so 0 and 1 hold whether or not the combo box sorts.
        EXPECT_EQ(d.m_combo.AddString("first"), 0);
        EXPECT_EQ(d.m_combo.AddString("second"), 1);
        // Adding entries selects none of them, and CB_ERR stands for no selection.
        EXPECT_EQ(d.m_combo.GetCurSel(), CB_ERR);
        EXPECT_EQ(d.m_combo.SetCurSel(1), 1);
        EXPECT_EQ(d.m_combo.GetCurSel(), 1);
        EXPECT_EQ(d.m_combo.SendMessage(CB_GETCOUNT), 2);

        d.m_progress.SetRange(0, 100);
        EXPECT_EQ(d.m_progress.SetPos(37), 0) << "the previous position";
        EXPECT_EQ(d.m_progress.SendMessage(PBM_GETPOS), 37);
        // PBM_GETRANGE returns the upper limit for FALSE and the lower one for TRUE, hence 100
        // here and 0 below.
        EXPECT_EQ(d.m_progress.SendMessage(PBM_GETRANGE, FALSE), 100);
        EXPECT_EQ(d.m_progress.SendMessage(PBM_GETRANGE, TRUE), 0);

        d.m_button.EnableWindow(FALSE);
        EXPECT_FALSE(::IsWindowEnabled(d.m_button.m_hWnd));
        d.m_button.EnableWindow();
        EXPECT_TRUE(::IsWindowEnabled(d.m_button.m_hWnd));

        d.m_edit.SetWindowText("A\r\nB");
        EXPECT_STREQ(d.m_edit.GetWindowText(), "A\r\nB");
        // FALSE asks for the window's system menu; TRUE would reset it to the default one instead.
        EXPECT_NE(d.GetSystemMenu(FALSE).m_hMenu, nullptr);
        // Ends the dialog from inside the step. Without this the watchdog would end it with
        // kTimedOut and the check on DoModal would fail.
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(Brush, OwnsItsGdiObject)
{
    // Kept outside the block so that the handle value can still be examined after the brush object
    // is gone.
    HBRUSH handle = nullptr;
    {
        CBrush brush;
        ASSERT_TRUE(brush.CreateSolidBrush(RGB(255, 255, 255)));
        handle = brush.GetSafeHandle();
        LOGBRUSH logBrush = {};
        // GetObjectA returns the number of bytes it stored, so a full LOGBRUSH shows that the
        // handle is a live brush.
        ASSERT_EQ(GetObjectA(handle, sizeof logBrush, &logBrush), static_cast<int>(sizeof logBrush));
        EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_SOLID));
        EXPECT_EQ(logBrush.lbColor, RGB(255, 255, 255));

        ASSERT_TRUE(brush.CreateSolidBrush(RGB(0, 0, 0)));
        EXPECT_EQ(GetObjectType(handle), 0u) << "a new brush deletes the one held";
        // Takes the second brush's handle, so the last check concerns the destructor and not the
        // replacement tested above.
        handle = brush.GetSafeHandle();
    }
    EXPECT_EQ(GetObjectType(handle), 0u) << "the brush is deleted with its object";
}

}  // namespace
