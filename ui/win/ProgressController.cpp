/*
 * Lends its dialog to a second thread: the lock's state tells that thread to finish, and its exit
 * code tells Stop that it has.
 */
#include "ui/win/ProgressController.h"

#include "framework/Sleep.h"

namespace {
constexpr unsigned kStopCheckMilliseconds = 100;
}

CProgressController::CProgressController() : m_dialog(nullptr), m_pThread(nullptr) {}

CProgressController::~CProgressController()
{
    if (m_pThread != nullptr)
        Stop();
}

void CProgressController::Start()
{
    // Before the thread exists: a first tick that found the lock free would close the window.
    m_dialog.m_pLock->Lock(INFINITE);
    m_pThread = AfxBeginThread(ProgressThreadProc, &m_dialog, THREAD_PRIORITY_NORMAL, 0, 0, nullptr);
}

void CProgressController::Stop()
{
    m_dialog.m_pLock->Unlock();
    if (m_pThread == nullptr)
        return;
    DWORD exitCode = STILL_ACTIVE;
    do {
        AfxSleep(kStopCheckMilliseconds);
    } while (::GetExitCodeThread(m_pThread->m_hThread, &exitCode) && exitCode == STILL_ACTIVE);
    delete m_pThread;
    m_pThread = nullptr;
}

UINT CProgressController::ProgressThreadProc(LPVOID pParam)
{
    static_cast<CProgressDialog*>(pParam)->DoModal();
    // Must not be STILL_ACTIVE (259), which Stop would take for a running thread.
    return 1;
}
