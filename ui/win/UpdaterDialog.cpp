/*
 * Dresses a dialog once in OnInitDialog, then handles two kinds of message for it. OnMessage sends
 * colouring requests to OnCtlColor, system commands to OnSysCommand and the rest to CDialog. A
 * derived class that overrides OnMessage has to pass on what it does not handle, or the white
 * fields and the About entry stop working.
 */
#include "ui/win/UpdaterDialog.h"

#include "framework/win/Resources.h"
#include "res/resource.h"
#include "ui/win/AboutDialog.h"
#include "ui/win/DialogNote.h"

CUpdaterDialog::CUpdaterDialog(UINT nIDTemplate, HWND hWndParent)
    : CDialog(nIDTemplate, hWndParent),
      m_hIcon(::LoadIconA(AfxFindResourceHandle(MAKEINTRESOURCEA(IDI_PROGRAM), RT_GROUP_ICON),
                          MAKEINTRESOURCEA(IDI_PROGRAM))),
      m_crText(RGB(0, 0, 0))
{
}

bool CUpdaterDialog::IsWhiteField(int nID)
{
    return nID == IDC_AGREEMENT_TEXT;
}

BOOL CUpdaterDialog::OnInitDialog()
{
    CDialog::OnInitDialog();

    // FALSE asks for the window's own copy of the menu, which may be changed; TRUE would restore
    // the standard one.
    CMenu systemMenu = GetSystemMenu(FALSE);
    if (systemMenu.m_hMenu != nullptr) {
        // A language module may leave the entry out by leaving its text empty.
        CString about;
        if (about.LoadString(IDS_ABOUTBOX)) {
            systemMenu.AppendMenu(MF_SEPARATOR);
            systemMenu.AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText(TitleWithNote(kTitle));

    m_brushWhite.CreateSolidBrush(RGB(255, 255, 255));
    m_crText = RGB(0, 0, 0);
    return TRUE;
}

BOOL CUpdaterDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC are the kinds CTLCOLOR_MSGBOX to
    // CTLCOLOR_STATIC of one colouring request.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The subtraction turns the message into its kind: WM_CTLCOLORSTATIC (0x138) less
        // WM_CTLCOLORMSGBOX (0x132) is 6, CTLCOLOR_STATIC.
        result = reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<HDC>(wParam),
                                                      reinterpret_cast<HWND>(lParam),
                                                      message - WM_CTLCOLORMSGBOX));
        // A null brush is reported as a message not handled, not as an answer.
        return result != 0;
    }
    switch (message) {
    case WM_SYSCOMMAND:
        return OnSysCommand(static_cast<UINT>(wParam), lParam);
    }
    return CDialog::OnMessage(message, wParam, lParam, result);
}

// IDM_ABOUTBOX has to keep its low four bits clear, or the masked command could never equal it.
BOOL CUpdaterDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The system uses the low four bits of its own commands.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDialog about(m_hWnd);
        about.DoModal();
        return TRUE;
    }
    return CDialog::OnSysCommand(nID, lParam);
}

HBRUSH CUpdaterDialog::OnCtlColor(HDC hDC, HWND hWnd, UINT nCtlColor)
{
    // Read-only and disabled edit fields report themselves as static.
    if (nCtlColor == CTLCOLOR_STATIC && IsWhiteField(::GetDlgCtrlID(hWnd))) {
        ::SetBkMode(hDC, OPAQUE);
        ::SetBkColor(hDC, RGB(255, 255, 255));
        ::SetTextColor(hDC, m_crText);
        // The background colour covers only the cells of the text; this brush paints the rest of
        // the field.
        return m_brushWhite.GetSafeHandle();
    }
    return CDialog::OnCtlColor(hDC, hWnd, nCtlColor);
}
