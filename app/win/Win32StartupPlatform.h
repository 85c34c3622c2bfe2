// Start-up's platform on Win32: every operation makes the system or
// framework call it names. The only Win32 code of start-up.
#pragma once

#include "app/StartupPlatform.h"

class CWin32StartupPlatform : public CStartupPlatform {
public:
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
    void RunAfterChecks() override;
};
