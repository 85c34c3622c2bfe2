// The progress window: a warning text and a bar that moves with time while
// a download runs. It runs on its own thread (CProgressController) and closes
// itself on the first timer tick after the running flag was cleared; the
// user cannot close it.
#pragma once

#include "framework/win/Edit.h"
#include "framework/win/Event.h"
#include "framework/win/ProgressCtrl.h"
#include "framework/win/SingleLock.h"
#include "ui/win/UpdaterDialog.h"

class CProgressDialog : public CUpdaterDialog {
public:
    explicit CProgressDialog(HWND hWndParent = nullptr);
    ~CProgressDialog() override;

    // The running flag is the acquired state of m_pLock, a lock on an event
    // that is always signalled: locking returns at once and sets it,
    // unlocking clears it. Set and cleared by the controller's thread, read
    // by the window's on each tick.
    CEvent* m_pEvent;
    CSingleLock* m_pLock;
    CEdit m_editText;
    CProgressCtrl m_progress;
    int m_nElapsed;  // milliseconds counted by the ticks
    int m_nPos;      // the bar position last set

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Return, Escape and the close command reach these; they do nothing.
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnTimer(UINT_PTR nIDEvent);
};
