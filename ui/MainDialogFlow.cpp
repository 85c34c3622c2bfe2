#include "ui/MainDialogFlow.h"

#include "device/CdCommandError.h"
#include "framework/ExitCode.h"
#include "framework/MessageBoxType.h"
#include "res/resource.h"

namespace {

// ILLEGAL REQUEST, INVALID FIELD IN PARAMETER LIST: the drive refused the
// file's data, so the file is not meant for it.
bool RefusesTheData(const CCdCommandError& error)
{
    return error.m_senseKey == 0x05 && error.m_asc == 0x26 && error.m_ascq == 0x00;
}

// The sense values of a refused readiness test, as the user is shown them.
CMessage SenseMessage(const CCdCommandError& error)
{
    CString text;
    text.Format("C.C. : %05x\r\n", error.m_senseKey * 65536u + error.m_asc * 256u + error.m_ascq);
    return CMessage::Text(text);
}

}  // namespace

CMainDialogFlow::CMainDialogFlow(CMainDialogView& view, CMainDialogApp& app)
    : CFirmwareChoice(app.GetEntryList()), m_view(view), m_app(app)
{
}

void CMainDialogFlow::OnInitDialog()
{
    FillDriveList();
    if (m_app.GetDriveCount() != 0)
        return;
    Refuse(CMessage::String(IDS_NO_DRIVE, {m_target.m_strModel}));
    m_view.EnableDriveList(FALSE);
}

void CMainDialogFlow::FillDriveList()
{
    m_app.ScanDrives();
    const int count = m_app.GetDriveCount();
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i)
        m_view.AddDrive(m_app.GetDrive(i).GetDisplayName());
    // Selecting by program sends no notification.
    m_view.SelectDrive(0);
    OnSelchangeDrive();
}

void CMainDialogFlow::OnSelchangeDrive()
{
    // A selection waiting in the queue while the update ran must not touch
    // the updater or the exit code.
    if (m_stage == Stage::kUpdating || m_stage == Stage::kEnded)
        return;
    m_view.EnableUpdate(FALSE);
    m_stage = Stage::kNotReady;
    const CDriveInfo drive = m_app.GetDrive(m_view.GetSelectedDrive());
    m_target.SetModel(drive.GetStdProduct());
    const CString& model = m_target.m_strModel;

    switch (Choose(drive)) {
    case Result::kNoFile:
        Refuse(CMessage::String(IDS_NO_FIRMWARE_FILE, {model}));
        return;
    case Result::kSeveralFiles: {
        CString number;
        number.Format("%d", GetFileCount());
        Refuse(CMessage::String(IDS_SEVERAL_FIRMWARE_FILES, {number, model}));
        return;
    }
    case Result::kBroken:
        Refuse(CMessage::String(IDS_FIRMWARE_BROKEN));
        return;
    case Result::kReady:
        break;
    }
    m_target.SetNewVersion(GetRevision());
    m_view.SetMessage(CMessage::String(IDS_READY_TO_UPDATE, {model, m_target.m_strNewVersion})
                          .Then(CMessage::Text("\r\n\r\n"))
                          .Then(CMessage::String(IDS_UPDATE_CAUTIONS, {model})));
    m_view.EnableUpdate(TRUE);
    m_stage = Stage::kReady;
}

void CMainDialogFlow::OnUpdate()
{
    // Only the drive that the last selection prepared (the updater may
    // still hold what an earlier one gave it), one update at a time, and
    // none once one has ended: a press that reaches the dialog in the
    // result box's message loop would send the whole download again.
    if (m_stage != Stage::kReady)
        return;
    m_stage = Stage::kUpdating;
    const CString& model = m_target.m_strModel;
    const CMessage confirmation =
        CMessage::String(IDS_CONFIRM_UPDATE, {model, m_target.m_strNewVersion});
    if (m_view.ShowMessageBox(confirmation, kBoxYesNo | kBoxIconQuestion) != kIdYes ||
        !WaitUntilReady()) {
        m_stage = Stage::kReady;
        return;
    }
    Download();
}

bool CMainDialogFlow::WaitUntilReady()
{
    for (;;) {
        try {
            if (m_pUpdater->CheckReady())
                return true;
        } catch (const CCdCommandError& error) {
            m_view.ShowMessageBox(SenseMessage(error), kBoxIconError);
        } catch (...) {
            m_view.ShowMessageBox(CMessage::Text("Rcv. : unknown exception"), kBoxIconError);
        }
        const CMessage removeDisc = CMessage::String(IDS_REMOVE_DISC, {m_target.m_strModel});
        if (m_view.ShowMessageBox(removeDisc, kBoxYesNo | kBoxIconQuestion) == kIdYes)
            continue;
        // The dialog stays open, Update enabled, for another try.
        m_view.ShowMessageBox(CMessage::String(IDS_UPDATE_STOPPED), kBoxIconWarning | kBoxOk);
        g_exitCode = 1;
        return false;
    }
}

void CMainDialogFlow::Download()
{
    enum class Outcome { kUpdated, kBrokeOff, kDataRefused, kFailed };
    m_view.EnableUpdate(FALSE);
    m_view.StartProgress();
    Outcome outcome = Outcome::kFailed;
    try {
        // FALSE: nothing went out, or the download broke off without a
        // drive's refusal. Either way the drive does not carry the new
        // firmware.
        outcome = m_pUpdater->Update() ? Outcome::kUpdated : Outcome::kBrokeOff;
    } catch (const CCdCommandError& error) {
        outcome = RefusesTheData(error) ? Outcome::kDataRefused : Outcome::kFailed;
    } catch (...) {
        outcome = Outcome::kFailed;
    }
    m_stage = Stage::kEnded;
    EndProgress();
    if (outcome != Outcome::kUpdated) {
        FailUpdate(outcome == Outcome::kDataRefused);
        return;
    }

    m_pUpdater->Finish();
    g_exitCode = 0;
    // No icon of its own: the framework adds its exclamation icon.
    const int answer = m_view.ShowMessageBox(CMessage::String(IDS_UPDATE_DONE), kBoxYesNo);
    // Declining the restart ends the dialog past OnCancel: the exit code stays 0.
    m_view.EndDialog(answer == kIdYes ? kIdOk : kIdCancel);
}

void CMainDialogFlow::FailUpdate(bool dataRefused)
{
    const CMessage message = dataRefused
        ? CMessage::String(IDS_FILE_NOT_FOR_DRIVE, {m_target.m_strModel})
        : CMessage::String(IDS_UPDATE_FAILED, {CString()});
    m_view.ShowMessageBox(message, kBoxIconError);
    // A failed update ends the dialog: no retry from the same one.
    m_view.EndDialog(kIdCancel);
    g_exitCode = 1;
}

void CMainDialogFlow::EndProgress()
{
    m_view.StopProgress();
    m_view.DropQueuedInput();
    // Last before the box: the box's owner is the window that is active then.
    m_view.BringToFront();
}

void CMainDialogFlow::Refuse(const CMessage& message)
{
    m_view.SetMessage(message);
    g_exitCode = 1;
}

void CMainDialogFlow::OnBack()
{
    if (m_stage == Stage::kUpdating || m_stage == Stage::kEnded)
        return;
    m_view.EndDialog(kIdBack);
}

void CMainDialogFlow::OnCancel()
{
    // While the update runs the drive is being written: nothing ends the
    // dialog then.
    if (m_stage == Stage::kUpdating)
        return;
    m_view.EndDialog(kIdCancel);
    // Once the update has ended, its result has set the exit code: a close
    // after a success leaves 0.
    if (m_stage != Stage::kEnded)
        g_exitCode = 1;
}
