#include "framework/win/WinThread.h"

#include <process.h>

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
}

unsigned __stdcall CWinThread::ThreadEntry(void* pThread)
{
    const CWinThread* thread = static_cast<const CWinThread*>(pThread);
    try {
        return thread->m_pfnThreadProc(thread->m_pThreadParams);
    } catch (...) {
        return kExceptionExitCode;
    }
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority,
                           UINT nStackSize, DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    CWinThread* thread = new CWinThread(pfnThreadProc, pParam);
    // The C runtime's own start, so that the thread may use all of it. The
    // thread starts suspended so that it runs at its priority from the first
    // instruction on.
    unsigned id = 0;
    const uintptr_t handle = _beginthreadex(lpSecurityAttrs, nStackSize, CWinThread::ThreadEntry,
                                            thread, dwCreateFlags | CREATE_SUSPENDED, &id);
    if (handle == 0) {
        delete thread;
        return nullptr;
    }
    thread->m_hThread = reinterpret_cast<HANDLE>(handle);
    thread->m_nThreadID = id;
    ::SetThreadPriority(thread->m_hThread, nPriority);
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0)
        ::ResumeThread(thread->m_hThread);
    return thread;
}
