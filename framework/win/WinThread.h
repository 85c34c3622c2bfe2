// Worker threads. AfxBeginThread starts a thread that runs a procedure on a
// parameter and ends with the procedure's result as its exit code.
//
// The thread object never deletes itself: whoever started the thread owns
// it and deletes it once the thread has ended, which closes the handle.
// Until then the handle stays valid, so the owner can always read the
// thread's exit code, however early the thread ended.
#pragma once

#include <windows.h>

typedef UINT (*AFX_THREADPROC)(LPVOID pParam);

class CWinThread {
public:
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // The exit code of a procedure that threw: the exception ends the
    // thread, never the process.
    static constexpr UINT kExceptionExitCode = 0xFFFFFFFF;

    HANDLE m_hThread = nullptr;
    UINT m_nThreadID = 0;

private:
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    static unsigned __stdcall ThreadEntry(void* pThread);

    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;

    friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, LPSECURITY_ATTRIBUTES);
};

// Starts pfnThreadProc(pParam) on a new thread with the given priority and
// stack size (0: the default), running at once unless dwCreateFlags holds
// CREATE_SUSPENDED. Null when the thread cannot be created.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
