/*
 * Judges whether start-up may continue: platform 2 with major 5 passes, major 4 fails.
 */
#include "app/WindowsVersion.h"

BOOL IsSupportedWindows(const COsVersionFields& version)
{
    return version.m_bValid && version.m_dwPlatformId == kPlatformWin32Nt &&
                   version.m_dwMajorVersion > 4
               ? TRUE
               : FALSE;
}
