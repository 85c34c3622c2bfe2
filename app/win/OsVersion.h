// The Windows version as start-up reads it, and the administrator test.
#pragma once

#include <windows.h>

#include "app/WindowsVersion.h"

static_assert(sizeof(OSVERSIONINFOEXA) == 156, "the extended version block");
static_assert(sizeof(OSVERSIONINFOA) == 148, "the plain block, the start of the extended one");

class COsVersion {
public:
    using GetVersionFunction = BOOL(WINAPI*)(LPOSVERSIONINFOA);

    // Reads the version with getVersion (GetVersionExA unless a test build
    // gives another): the 156-byte block first, zero-filled; systems before
    // NT 4 SP6 refuse it, so on failure the 148-byte block once more.
    explicit COsVersion(GetVersionFunction getVersion = ::GetVersionExA);
    virtual ~COsVersion() {}

    // A valid read of the NT family from major version 5 on.
    BOOL IsSupportedWindows() const { return ::IsSupportedWindows(GetFields()); }
    // The user of the calling thread is a member of the local Administrators
    // group (IsMemberOfAdministrators with the Win32 functions). It needs no
    // version field.
    static BOOL IsAdministrator();

    COsVersionFields GetFields() const;

    OSVERSIONINFOEXA m_versionInfo;
    bool m_bValid = false;
};
