// The calls with which the program asks Windows to restart, and nothing
// else: the shutdown privilege is enabled on the process token, then the
// restart is requested. Each operation makes the Win32 call of its name
// (app/win/RestartCalls.cpp); tests give a fake one, so that no test ever
// restarts anything.
#pragma once

#include <cstdint>

#include "framework/Types.h"

// A privilege's locally unique identifier (LUID).
struct CPrivilegeId {
    uint32_t m_dwLowPart = 0;
    int32_t m_lHighPart = 0;
};

// TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY.
constexpr uint32_t kRestartTokenAccess = 0x28;
// SE_SHUTDOWN_NAME.
constexpr const char* kShutdownPrivilegeName = "SeShutdownPrivilege";
// SE_PRIVILEGE_ENABLED.
constexpr uint32_t kPrivilegeEnabled = 0x02;
// EWX_REBOOT | EWX_FORCEIFHUNG: applications that do not respond are closed.
constexpr unsigned kRestartFlags = 0x12;
// ERROR_NOT_ALL_ASSIGNED: AdjustTokenPrivileges succeeded without enabling
// the privilege, since the token does not hold it.
constexpr uint32_t kErrorNotAllAssigned = 1300;

class CRestartCalls {
public:
    virtual ~CRestartCalls() {}

    // OpenProcessToken on the current process with that access; token is
    // the handle, null when it fails.
    virtual BOOL OpenProcessToken(uint32_t access, void*& token) = 0;
    // LookupPrivilegeValueA on the local system.
    virtual BOOL LookupPrivilegeValueA(const char* name, CPrivilegeId& id) = 0;
    // AdjustTokenPrivileges on token with a list of that one privilege and
    // those attributes: not disabling all, no previous state asked for.
    virtual BOOL AdjustTokenPrivileges(void* token, const CPrivilegeId& id,
                                       uint32_t attributes) = 0;
    // The calling thread's last error, as the call before it left it.
    virtual uint32_t GetLastError() = 0;
    // ExitWindowsEx with those flags and reason: the restart itself.
    virtual BOOL ExitWindowsEx(unsigned flags, uint32_t reason) = 0;
};
