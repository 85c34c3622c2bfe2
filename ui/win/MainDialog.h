// The main dialog's window: it draws what the main dialog's flow
// (CMainDialogFlow) decides and forwards every handler to it. The flow
// holds the updater, the accepted file's name, the entry list and the
// texts of the messages (m_pUpdater, m_szFirmwareFile, m_pEntryList,
// m_target).
#pragma once

#include <memory>

#include "framework/win/Button.h"
#include "framework/win/ComboBox.h"
#include "framework/win/Edit.h"
#include "ui/MainDialogFlow.h"
#include "ui/MainDialogView.h"
#include "ui/win/ProgressController.h"
#include "ui/win/UpdaterDialog.h"

class CMainDialog : public CUpdaterDialog, public CMainDialogView {
public:
    // The dialog over the application's drives and entry list (app's,
    // which must hold one).
    explicit CMainDialog(CMainDialogApp& app, HWND hWndParent = nullptr);

    CButton m_btnUpdate;      // IDOK
    CEdit m_editMessage;      // IDC_MESSAGE
    CComboBox m_comboDrive;   // IDC_DRIVE_LIST
    CMainDialogFlow m_flow;

    // CMainDialogView: each the one call its comment there names.
    void SetMessage(const CMessage& message) override;
    void EnableUpdate(BOOL enable) override;
    void EnableDriveList(BOOL enable) override;
    void AddDrive(const CString& name) override;
    void SelectDrive(int index) override;
    int GetSelectedDrive() override;
    int ShowMessageBox(const CMessage& message, unsigned type) override;
    void StartProgress() override;
    void StopProgress() override;
    void BringToFront() override;
    void DropQueuedInput() override;
    void EndDialog(int result) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Update (IDOK), the drive list's selection and Back, besides the base's.
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // Exit, Escape and the close box.
    void OnCancel() override;

    void OnUpdate();
    void OnSelchangeDrive();
    void OnBack();

private:
    // The progress window while a download runs.
    std::unique_ptr<CProgressController> m_pProgress;
};
