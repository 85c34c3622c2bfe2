// Everything the main dialog decides, without drawing: the drive list and
// the selection, the update with its confirmation, readiness loop and
// progress window, every message with its inserts, the dialog's result and
// the exit code. The choice of the firmware file for the selected drive,
// with the updater, the accepted file's name and the entry list
// (m_pUpdater, m_szFirmwareFile, m_pEntryList, CountFirmwareFiles,
// CountMatchingFiles), is the one every front end makes (CFirmwareChoice).
// The Win32 dialog holds one flow, shows what it asks through
// CMainDialogView and forwards its handlers to it.
//
// The flow runs on the user-interface thread, the download included.
#pragma once

#include "ui/MainDialogApp.h"
#include "ui/MainDialogView.h"
#include "ui/UpdateTarget.h"
#include "update/FirmwareChoice.h"

class CMainDialogFlow : public CFirmwareChoice {
public:
    // The flow of view over the application's drives and entry list (which
    // must exist: start-up creates it before any dialog), with an updater of
    // its own for the WRITE BUFFER download.
    CMainDialogFlow(CMainDialogView& view, CMainDialogApp& app);
    virtual ~CMainDialogFlow() {}
    CMainDialogFlow(const CMainDialogFlow&) = delete;
    CMainDialogFlow& operator=(const CMainDialogFlow&) = delete;

    // The dialog's initialisation after the base's: fills the list; with no
    // drive, string 106 in the field, the list disabled and exit code 1. The
    // Update button stays as the template has it, disabled.
    void OnInitDialog();
    // Scans the drives, lists their display names in scan order and selects
    // the first (as OnSelchangeDrive).
    void FillDriveList();
    // Prepares the selected drive: Update disabled first; then the choice
    // of its firmware (CFirmwareChoice::Choose), and when it is ready,
    // string 114 and 115 shown and Update enabled; otherwise string 112
    // (no file, or the full image not accepted), 113 or 119 and exit code 1.
    // Ignored while an update runs and once one has ended.
    void OnSelchangeDrive();
    // The Update button: the confirmation, the readiness loop, the download
    // with the progress window shown, and its result. Acts only while the
    // selected drive is ready for it: never while an update runs (a press
    // that waited in the queue meanwhile), nor once one has ended.
    void OnUpdate();
    // "Back": ends the dialog with kIdBack; the exit code stays. Ignored
    // while an update runs and once one has ended.
    void OnBack();
    // Exit, Escape, the close box: ends the dialog with kIdCancel, exit code
    // 1. Ignored while an update runs; once one has ended the dialog ends
    // with the exit code that the update's result set (0 after a success).
    void OnCancel();

    CUpdateTarget m_target;

private:
    // How far the dialog is: what its handlers may still do.
    enum class Stage {
        kNotReady,  // no drive prepared for an update: Update disabled
        kReady,     // the last selection prepared the drive: Update enabled
        kUpdating,  // OnUpdate runs: its boxes, the readiness test, the download
        kEnded,     // the download has ended; the dialog ends with its result
    };

    // The readiness loop: true once the drive is ready; false when the user
    // stopped, after string 108 and exit code 1.
    bool WaitUntilReady();
    // The download with the progress window around it, and what follows it.
    void Download();
    // A failed download: string 109 for a drive that refused the file's data
    // (ILLEGAL REQUEST, INVALID FIELD IN PARAMETER LIST), 110 otherwise; the
    // dialog ends with kIdCancel, exit code 1.
    void FailUpdate(bool dataRefused);
    // Ends the progress window, drops the input that reached the dialog
    // during the download, which must not act in the result box's message
    // loop, and brings the dialog in front, so that the result shows in
    // front of it.
    void EndProgress();
    // Sets the field to message and the exit code to 1.
    void Refuse(const CMessage& message);

    CMainDialogView& m_view;
    CMainDialogApp& m_app;
    Stage m_stage = Stage::kNotReady;
};
