/*
 * Moves the bar and watches for its own end on one timer. OnInitDialog starts it, OnMessage routes
 * WM_TIMER to OnTimer, and each tick first draws the new position and then looks at the lock,
 * which another thread releases. Without ticks the window would not notice the release.
 */
#include "ui/win/ProgressDialog.h"

#include "res/resource.h"
#include "ui/ProgressBar.h"

namespace {
constexpr UINT_PTR kTickTimer = 1;
}

CProgressDialog::CProgressDialog(HWND hWndParent)
    : CUpdaterDialog(IDD_PROGRESS, hWndParent), m_nElapsed(0), m_nPos(0)
{
    // Signalled from the start and manual-reset, so taking the lock does not use up the signal.
    m_pEvent = new CEvent(TRUE, TRUE, nullptr, nullptr);
    m_pLock = new CSingleLock(m_pEvent, FALSE);
}

CProgressDialog::~CProgressDialog()
{
    if (m_pLock != nullptr) {
        m_pLock->Unlock();
        delete m_pLock;
    }
    delete m_pEvent;
}

BOOL CProgressDialog::OnInitDialog()
{
    CUpdaterDialog::OnInitDialog();
    CString text;
    text.LoadString(IDS_UPDATING_TITLE);
    // Replaces the title that the base has just set, so it has to follow the base's call.
    SetWindowText(text);
    m_progress.SetRange(0, kProgressBarRange);
    SetTimer(kTickTimer, kProgressTickMilliseconds, nullptr);
    text.LoadString(IDS_UPDATING_TEXT);
    m_editText.SetWindowText(text);
    return TRUE;
}

void CProgressDialog::DoDataExchange(CDataExchange* pDX)
{
    CUpdaterDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS_TEXT, m_editText);
    DDX_Control(pDX, IDC_PROGRESS_BAR, m_progress);
}

BOOL CProgressDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_TIMER:
        OnTimer(wParam);
        return TRUE;
    }
    return CUpdaterDialog::OnMessage(message, wParam, lParam, result);
}

void CProgressDialog::OnTimer(UINT_PTR nIDEvent)
{
    CUpdaterDialog::OnTimer(nIDEvent);
    m_nElapsed += kProgressTickMilliseconds;
    // Worked out from the total, so rounding does not add up: 500 gives 12, 1000 gives 25, 4000
    // gives 100 % 100 = 0.
    m_nPos = ProgressBarPosition(m_nElapsed);
    m_progress.SetPos(m_nPos);
    // The framework's cancel, not this class's own, which does nothing.
    if (!m_pLock->IsLocked())
        CDialog::OnCancel();
}
