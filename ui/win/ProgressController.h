// Shows the progress window on a worker thread while the caller's thread
// runs a download: Start before it, Stop after it, on the same thread.
#pragma once

#include "framework/win/WinThread.h"
#include "ui/win/ProgressDialog.h"

class CProgressController {
public:
    CProgressController();  // the window has no parent
    // Stops the worker first if Stop has not: the window object must outlive it.
    virtual ~CProgressController();
    CProgressController(const CProgressController&) = delete;
    CProgressController& operator=(const CProgressController&) = delete;

    // Sets the running flag and starts the worker, which opens the window.
    // When no thread can be started the download runs without the window.
    void Start();
    // Clears the flag and returns once the worker has ended, checking every
    // 100 ms: the window closes on its next tick, at most 500 ms later. It
    // never returns while the worker runs.
    void Stop();

    CProgressDialog m_dialog;
    CWinThread* m_pThread;  // the worker, kept until Stop has seen it end

private:
    // The worker: shows the dialog modally, then ends with exit code 1.
    static UINT ProgressThreadProc(LPVOID pParam);
};
