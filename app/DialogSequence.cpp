// The dialog sequence and the restart of Windows: the application object's
// work after start-up's checks.
#include "app/DialogSequence.h"

#include "app/UpdaterAppCore.h"
#include "framework/ExitCode.h"
#include "framework/MessageBoxType.h"

namespace {

// The restart's messages are compiled in: a language module changes none.
constexpr const char* kTokenFailed = "NG OpenProcessToken while restar your system.";
constexpr const char* kPrivilegeFailed = "NG AdjustTokenPrivileges while restart your system.";
constexpr const char* kRestartRefused = "NG ExitWindowsEx on Win2K or WinXP.";
constexpr unsigned kRestartBoxType = kBoxIconQuestion | kBoxOk;

}  // namespace

void CUpdaterAppCore::RunDialogSequence(CSequenceDialogs& dialogs, CRestartCalls& calls)
{
    for (;;) {
        // A consent dialog that could not be shown counts as accepted: the
        // main dialog still has to open, or the run fails below.
        if (dialogs.RunConsentDialog() == kIdCancel) {
            g_exitCode = 1;
            return;
        }
        const int result = dialogs.RunMainDialog();
        if (result == kDialogNotShown) {
            // Nothing was updated, whatever the code says.
            g_exitCode = 1;
            return;
        }
        if (result == kIdBack)
            continue;
        if (result == kIdOk)
            RestartWindows(calls);
        return;
    }
}

void CUpdaterAppCore::RestartWindows(CRestartCalls& calls)
{
    void* token = nullptr;
    if (!calls.OpenProcessToken(kRestartTokenAccess, token)) {
        // Without a token the next step fails as well and says so.
        token = nullptr;
        m_pPlatform->ShowMessage(kTokenFailed, kRestartBoxType);
    }
    CPrivilegeId shutdown;
    calls.LookupPrivilegeValueA(kShutdownPrivilegeName, shutdown);
    // Its result does not tell whether the privilege was enabled: a call
    // that succeeds without it reports ERROR_NOT_ALL_ASSIGNED.
    calls.AdjustTokenPrivileges(token, shutdown, kPrivilegeEnabled);
    if (calls.GetLastError() != 0)
        m_pPlatform->ShowMessage(kPrivilegeFailed, kRestartBoxType);
    if (!calls.ExitWindowsEx(kRestartFlags, 0))
        m_pPlatform->ShowMessage(kRestartRefused, kRestartBoxType);
}
