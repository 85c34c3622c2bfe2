// What the main dialog's flow (CMainDialogFlow) asks of its window. The
// Win32 dialog implements each operation with the control or call named
// here and does nothing else in it; the tests implement it with a recorder.
#pragma once

#include "framework/CString.h"
#include "framework/Types.h"
#include "ui/Message.h"

class CMainDialogView {
public:
    virtual ~CMainDialogView() {}

    // Puts the message's text into the message field (1004), composed from
    // the current resource module (CMessage::Compose).
    virtual void SetMessage(const CMessage& message) = 0;
    // Enables or disables the Update button (IDOK).
    virtual void EnableUpdate(BOOL enable) = 0;
    // Enables or disables the drive list (1010).
    virtual void EnableDriveList(BOOL enable) = 0;
    // Appends a name to the drive list (CB_ADDSTRING; the list is not sorted).
    virtual void AddDrive(const CString& name) = 0;
    // Selects the list's entry at index (CB_SETCURSEL): no notification.
    virtual void SelectDrive(int index) = 0;
    // The index of the selected entry (CB_GETCURSEL), -1 when none is.
    virtual int GetSelectedDrive() = 0;
    // A modal message box with the message's text (AfxMessageBox, no help
    // context). type is made of the kBox* values (framework/MessageBoxType.h);
    // the result is the button pressed, a kId* value.
    virtual int ShowMessageBox(const CMessage& message, unsigned type) = 0;
    // The progress window on its own thread (CProgressController): Start
    // opens it before the download; Stop returns once its thread has ended,
    // after which the window object may be released. The flow stops every
    // window it started before it shows anything else.
    virtual void StartProgress() = 0;
    virtual void StopProgress() = 0;
    // Brings the dialog to the foreground (SetForegroundWindow).
    virtual void BringToFront() = 0;
    // Removes from the thread's queue what waits there for the dialog and
    // its controls (PeekMessage with PM_REMOVE): keyboard and mouse input,
    // posted clicks, WM_COMMAND, WM_SYSCOMMAND and WM_CLOSE. While the
    // download runs the thread reads no messages; what the user did
    // meanwhile would otherwise act in the next box's message loop.
    virtual void DropQueuedInput() = 0;
    // Ends the modal dialog with result (kIdOk, kIdCancel or kIdBack)
    // through the framework's own ending (CDialog::OnOK, CDialog::OnCancel,
    // EndDialog), never through the dialog's own OnCancel handler, which
    // would set the exit code.
    virtual void EndDialog(int result) = 0;
};
