#include "ui/win/MainDialog.h"

#include "framework/MessageBoxType.h"
#include "framework/win/MessageBox.h"
#include "framework/win/Resources.h"
#include "res/resource.h"

namespace {

// The message's text from the current resource module.
CString Compose(const CMessage& message)
{
    CString text;
    message.Compose([](unsigned id) { return AfxLoadString(id); }, text);
    return text;
}

// Removes every message from first to last queued for window or any of
// its child windows (the filter takes those too).
void RemoveQueued(HWND window, UINT first, UINT last)
{
    MSG message;
    while (::PeekMessageA(&message, window, first, last, PM_REMOVE)) {
    }
}

}  // namespace

CMainDialog::CMainDialog(CMainDialogApp& app, HWND hWndParent)
    : CUpdaterDialog(IDD_MAIN, hWndParent), m_flow(*this, app)
{
}

void CMainDialog::DoDataExchange(CDataExchange* pDX)
{
    CUpdaterDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnUpdate);
    DDX_Control(pDX, IDC_MESSAGE, m_editMessage);
    DDX_Control(pDX, IDC_DRIVE_LIST, m_comboDrive);
}

BOOL CMainDialog::OnInitDialog()
{
    CUpdaterDialog::OnInitDialog();
    m_flow.OnInitDialog();
    return TRUE;
}

BOOL CMainDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND) {
        if (IsCommand(wParam, IDOK)) {
            OnUpdate();
            return TRUE;
        }
        if (IsCommand(wParam, IDC_DRIVE_LIST, CBN_SELCHANGE)) {
            OnSelchangeDrive();
            return TRUE;
        }
        if (IsCommand(wParam, IDC_BACK)) {
            OnBack();
            return TRUE;
        }
    }
    return CUpdaterDialog::OnMessage(message, wParam, lParam, result);
}

void CMainDialog::OnUpdate()
{
    m_flow.OnUpdate();
}

void CMainDialog::OnSelchangeDrive()
{
    m_flow.OnSelchangeDrive();
}

void CMainDialog::OnBack()
{
    m_flow.OnBack();
}

void CMainDialog::OnCancel()
{
    m_flow.OnCancel();
}

void CMainDialog::SetMessage(const CMessage& message)
{
    m_editMessage.SetWindowText(Compose(message));
}

void CMainDialog::EnableUpdate(BOOL enable)
{
    m_btnUpdate.EnableWindow(enable);
}

void CMainDialog::EnableDriveList(BOOL enable)
{
    m_comboDrive.EnableWindow(enable);
}

void CMainDialog::AddDrive(const CString& name)
{
    m_comboDrive.AddString(name);
}

void CMainDialog::SelectDrive(int index)
{
    m_comboDrive.SetCurSel(index);
}

int CMainDialog::GetSelectedDrive()
{
    return m_comboDrive.GetCurSel();
}

int CMainDialog::ShowMessageBox(const CMessage& message, unsigned type)
{
    return AfxMessageBox(Compose(message), type);
}

void CMainDialog::StartProgress()
{
    m_pProgress.reset(new CProgressController);
    m_pProgress->Start();
}

void CMainDialog::StopProgress()
{
    if (m_pProgress == nullptr)
        return;
    m_pProgress->Stop();
    m_pProgress.reset();
}

void CMainDialog::BringToFront()
{
    ::SetForegroundWindow(m_hWnd);
}

void CMainDialog::DropQueuedInput()
{
    // What the user did to the dialog while its thread read no messages.
    const HWND window = m_hWnd;
    RemoveQueued(window, WM_KEYFIRST, WM_KEYLAST);
    RemoveQueued(window, WM_MOUSEFIRST, WM_MOUSELAST);
    // The caption and the close box.
    RemoveQueued(window, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK);
    RemoveQueued(window, WM_COMMAND, WM_COMMAND);
    RemoveQueued(window, WM_SYSCOMMAND, WM_SYSCOMMAND);
    RemoveQueued(window, WM_CLOSE, WM_CLOSE);
    // A click posted to a button.
    RemoveQueued(window, BM_CLICK, BM_CLICK);
}

void CMainDialog::EndDialog(int result)
{
    // The framework's own endings: the dialog's OnCancel would set the
    // exit code.
    if (result == kIdOk)
        CDialog::OnOK();
    else if (result == kIdCancel)
        CDialog::OnCancel();
    else
        CDialog::EndDialog(result);
}
