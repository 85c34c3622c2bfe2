/*
 * Reads the Windows version once, in the constructor, and copies it into the portable fields that
 * the support check judges; the administrator test is independent of that read.
 */
#include "app/win/OsVersion.h"

#include "app/win/SecurityCalls.h"

COsVersion::COsVersion(GetVersionFunction getVersion)
{
    auto* block = reinterpret_cast<LPOSVERSIONINFOA>(&m_versionInfo);
    ZeroMemory(&m_versionInfo, sizeof m_versionInfo);
    m_versionInfo.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    m_bValid = getVersion(block) != FALSE;
    if (!m_bValid) {
        // The size field tells the call which layout the buffer has, so the same buffer serves for
        // the second try.
        m_versionInfo.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        m_bValid = getVersion(block) != FALSE;
    }
}

BOOL COsVersion::IsAdministrator()
{
    return IsMemberOfAdministrators(GetWin32SecurityCalls());
}

COsVersionFields COsVersion::GetFields() const
{
    COsVersionFields fields;
    fields.m_bValid = m_bValid ? TRUE : FALSE;
    fields.m_dwPlatformId = m_versionInfo.dwPlatformId;
    fields.m_dwMajorVersion = m_versionInfo.dwMajorVersion;
    fields.m_dwMinorVersion = m_versionInfo.dwMinorVersion;
    return fields;
}
