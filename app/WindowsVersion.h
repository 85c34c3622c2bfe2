// The Windows versions the program runs on, judged from the fields of the
// version block that start-up reads.
#pragma once

#include <cstdint>

#include "framework/Types.h"

// VER_PLATFORM_WIN32_NT: the NT family. 1 is Windows 9x and Me, 0 Win32s.
constexpr uint32_t kPlatformWin32Nt = 2;

struct COsVersionFields {
    BOOL m_bValid = FALSE;  // the version block could be read
    uint32_t m_dwPlatformId = 0;
    uint32_t m_dwMajorVersion = 0;
    uint32_t m_dwMinorVersion = 0;
};

// TRUE for a valid read of the NT family from major version 5 on:
// Windows 2000, XP and later. Windows 9x, Me and NT 4 are refused.
BOOL IsSupportedWindows(const COsVersionFields& version);
