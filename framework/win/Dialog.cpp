/*
 * Runs a modal dialog over a template found by resource lookup. DoModal passes the object as the
 * creation parameter; DialogProc stores it in the window on WM_INITDIALOG and from then on sends
 * messages through OnMessage. The pictures follow the window's life: filled in before
 * OnInitDialog, detached on WM_DESTROY, deleted once DialogBoxParamA has returned.
 */
#include "framework/win/Dialog.h"

#include <commctrl.h>

#include "framework/win/Resources.h"

CDialog::CDialog(UINT nIDTemplate, HWND hWndParent)
    : m_nIDTemplate(nIDTemplate), m_hWndParent(hWndParent)
{
}

INT_PTR CDialog::DoModal()
{
    // Templates may hold common controls; their window classes must exist.
    static const bool commonControls = (InitCommonControls(), true);
    (void)commonControls;

    const LPCSTR name = MAKEINTRESOURCEA(m_nIDTemplate);
    m_hTemplateModule = AfxFindResourceHandle(name, RT_DIALOG);
    const INT_PTR result = ::DialogBoxParamA(m_hTemplateModule, name, m_hWndParent, DialogProc,
                                             reinterpret_cast<LPARAM>(this));
    // The handle died with the window; null keeps it from being used later, and DoModal can show
    // the object again.
    m_hWnd = nullptr;
    // The window and its controls are gone: nothing draws them any more.
    m_pictures.DeleteAll();
    return result;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(m_hWnd, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // The members are read back while the controls still exist, so the caller finds them filled
    // after DoModal returns.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/, LRESULT& result)
{
    switch (message) {
    case WM_INITDIALOG:
        // TRUE lets the dialog manager set the default focus; an override that sets the focus
        // itself returns FALSE.
        result = OnInitDialog();
        return TRUE;
    case WM_COMMAND:
        if (IsCommand(wParam, IDOK)) {
            OnOK();
            return TRUE;
        }
        if (IsCommand(wParam, IDCANCEL)) {
            OnCancel();
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Must come before the lookup below, so that WM_INITDIALOG itself already finds the object and
    // its handlers can use m_hWnd.
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, lParam);
        reinterpret_cast<CDialog*>(lParam)->m_hWnd = hWnd;
    }
    CDialog* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (dialog == nullptr)
        return FALSE;
    try {
        // Before the dialog's own initialisation; while its controls exist.
        if (message == WM_INITDIALOG)
            dialog->m_pictures.FillMissing(hWnd, dialog->m_hTemplateModule, dialog->m_nIDTemplate);
        else if (message == WM_DESTROY)
            dialog->m_pictures.Detach(hWnd);
        LRESULT result = 0;
        if (!dialog->OnMessage(message, wParam, lParam, result))
            return FALSE;
        // These two answer through the return value, all others through
        // DWLP_MSGRESULT.
        if (message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC))
            return result;
        ::SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}
