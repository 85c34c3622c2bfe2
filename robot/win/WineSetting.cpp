/*
 * Creates or opens the program's registry key and writes one string value on construction, then
 * deletes the value on destruction, and the key too if this object created it. A failed open
 * leaves both flags false.
 */
#include "robot/win/WineSetting.h"

#include <windows.h>

namespace robot {

CWineAppDefault::CWineAppDefault(const std::wstring& programFileName, const std::wstring& value,
                                 const std::wstring& data)
    : m_key(L"Software\\Wine\\AppDefaults\\" + programFileName), m_value(value)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, &disposition) != ERROR_SUCCESS)
        return;
    m_bCreatedKey = disposition == REG_CREATED_NEW_KEY;
    // REG_SZ data is counted in bytes with its terminator: 5 characters make 12 bytes.
    const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    m_bSet = RegSetValueExW(key, m_value.c_str(), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(data.c_str()), bytes) == ERROR_SUCCESS;
    RegCloseKey(key);
}

CWineAppDefault::~CWineAppDefault()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, m_value.c_str());
        RegCloseKey(key);
    }
    // A key that was there before may hold other settings, so it stays.
    if (m_bCreatedKey)
        RegDeleteKeyW(HKEY_CURRENT_USER, m_key.c_str());
}

}  // namespace robot
