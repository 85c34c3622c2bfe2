/*
 * Carries out the restart's steps on Win32, converting between the portable types and the
 * system's. The order matters: the token and the identifier feed AdjustTokenPrivileges, and
 * GetLastError has to follow it directly, before another call replaces the code. ExitWindowsEx
 * comes last, since it needs the privilege enabled.
 */
#include "app/win/RestartCalls.h"

#include <windows.h>

// The portable header spells these values out without windows.h, so a mismatch stops the build
// here: 0x20 | 0x08 is 0x28, and 0x02 | 0x10 is 0x12.
static_assert(kRestartTokenAccess == (TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY), "token access");
static_assert(kPrivilegeEnabled == SE_PRIVILEGE_ENABLED, "privilege attribute");
static_assert(kRestartFlags == (EWX_REBOOT | EWX_FORCEIFHUNG), "restart flags");
static_assert(kErrorNotAllAssigned == ERROR_NOT_ALL_ASSIGNED, "privilege not held");

BOOL CWin32RestartCalls::OpenProcessToken(uint32_t access, void*& token)
{
    HANDLE handle = nullptr;
    const BOOL opened = ::OpenProcessToken(GetCurrentProcess(), access, &handle);
    token = opened ? handle : nullptr;
    return opened;
}

BOOL CWin32RestartCalls::LookupPrivilegeValueA(const char* name, CPrivilegeId& id)
{
    LUID luid = {};
    const BOOL found = ::LookupPrivilegeValueA(nullptr, name, &luid);
    id.m_dwLowPart = luid.LowPart;
    id.m_lHighPart = luid.HighPart;
    return found;
}

BOOL CWin32RestartCalls::AdjustTokenPrivileges(void* token, const CPrivilegeId& id,
                                               uint32_t attributes)
{
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Luid.LowPart = id.m_dwLowPart;
    privileges.Privileges[0].Luid.HighPart = id.m_lHighPart;
    privileges.Privileges[0].Attributes = attributes;
    // TRUE as the second argument would disable all the token's privileges and ignore the list.
    return ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
}

uint32_t CWin32RestartCalls::GetLastError()
{
    return ::GetLastError();
}

BOOL CWin32RestartCalls::ExitWindowsEx(unsigned flags, uint32_t reason)
{
    return ::ExitWindowsEx(flags, reason);
}
