// A modal dialog made from a dialog template: the language module's, else
// the program's own (framework/win/Resources.h). Pictures the template
// names but its module lacks come from the program too, and the pictures
// the controls loaded are deleted with the dialog (DialogPictures.h).
//
// DoModal passes the object to the dialog procedure, which keeps it in the
// window's user data from WM_INITDIALOG on; messages that arrive before that
// get the dialog manager's own handling. Every message then goes through
// OnMessage, the class's message map: one switch over what the class
// handles, which calls the class's typed handlers and passes everything else
// on to the base class's map. Returning FALSE from a map leaves the message
// to the dialog manager. No exception leaves a handler: the dialog procedure
// catches it and the message gets the dialog manager's handling.
#pragma once

#include <windows.h>

#include "framework/win/DataExchange.h"
#include "framework/win/DialogPictures.h"
#include "framework/win/Window.h"

class CDialog : public CWnd {
public:
    CDialog(UINT nIDTemplate, HWND hWndParent = nullptr);
    virtual ~CDialog() {}
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Shows the dialog and returns the result given to EndDialog once it has
    // closed; -1 when the window cannot be created (no such template, or a
    // control class that does not exist).
    INT_PTR DoModal();
    void EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

    // Runs DoDataExchange in the direction given; TRUE (nothing is validated).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

protected:
    // The framework's defaults: the first fills the controls from the
    // members and asks for the default focus, OK saves the members and ends
    // the dialog with IDOK, Cancel ends it with IDCANCEL.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* /*pDX*/) {}

    // The message map. TRUE when the class handled the message; result is
    // then the answer (the BOOL of WM_INITDIALOG, the brush of a
    // WM_CTLCOLOR message, 0 for the others). This one handles WM_INITDIALOG
    // and the IDOK and IDCANCEL commands.
    virtual BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The default handling of the messages that derived maps handle, for
    // their handlers to fall back on: a timer without a procedure does
    // nothing, a system command and a control's colours are left to the
    // dialog manager (FALSE, or no brush).
    void OnTimer(UINT_PTR /*nIDEvent*/) {}
    BOOL OnSysCommand(UINT /*nID*/, LPARAM /*lParam*/) { return FALSE; }
    HBRUSH OnCtlColor(HDC /*hDC*/, HWND /*hWnd*/, UINT /*nCtlColor*/) { return nullptr; }

    // A WM_COMMAND from control or menu item nID with the notification code.
    static bool IsCommand(WPARAM wParam, int nID, UINT nCode = BN_CLICKED)
    {
        return LOWORD(wParam) == nID && HIWORD(wParam) == nCode;
    }

    UINT m_nIDTemplate;
    HWND m_hWndParent;

private:
    HINSTANCE m_hTemplateModule = nullptr;  // the module the shown template came from
    CDialogPictures m_pictures;

    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};
