// The restart calls on Win32: each operation makes the call of its name.
// The shipped program restarts Windows through these; a test build derives
// from them and replaces ExitWindowsEx alone, so that the privilege steps
// run for real and nothing is restarted.
#pragma once

#include "app/RestartCalls.h"

class CWin32RestartCalls : public CRestartCalls {
public:
    BOOL OpenProcessToken(uint32_t access, void*& token) override;
    BOOL LookupPrivilegeValueA(const char* name, CPrivilegeId& id) override;
    BOOL AdjustTokenPrivileges(void* token, const CPrivilegeId& id, uint32_t attributes) override;
    uint32_t GetLastError() override;
    BOOL ExitWindowsEx(unsigned flags, uint32_t reason) override;
};
