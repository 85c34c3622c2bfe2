// Start-up's platform on Win32: every operation makes the system or
// framework call it names. The only Win32 code of start-up.
#pragma once

#include "app/RestartCalls.h"
#include "app/StartupPlatform.h"
#include "app/UpdaterAppCore.h"

class CWin32StartupPlatform : public CStartupPlatform {
public:
    // What follows the checks is app's dialog sequence, which restarts
    // Windows through calls; both must outlive the platform's use.
    CWin32StartupPlatform(CUpdaterAppCore& app, CRestartCalls& calls)
        : m_app(app), m_restartCalls(calls)
    {
    }

    void LimitDllSearch() override;
    void DisableWindowsGhosting() override;
    COsVersionFields ReadVersion() override;
    void Enable3dControls() override;
    BOOL ReadModulePath(CString& path) override;
    CString ReadSystemLanguage() override;
    BOOL LoadResourceModule(const CString& path) override;
    const ENTRY_ROW* GetEntryTable() override;
    CString LoadText(unsigned id) override;
    int ShowMessage(const CString& text, unsigned type) override;
    BOOL IsAdministrator() override;
    void* CreateInstanceMutex(const char* name, BOOL& alreadyExists) override;
    void ReleaseInstanceMutex(void* mutex) override;
    CCdCommand* CreateCommandDevice() override;
    // The consent and main dialogs, again after every "Back", and the
    // restart once an update is done and the user accepted it.
    void RunAfterChecks() override;

private:
    CUpdaterAppCore& m_app;
    CRestartCalls& m_restartCalls;
};
