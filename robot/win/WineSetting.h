// A per-program Wine setting for the programs a test starts: a value under
// HKCU\Software\Wine\AppDefaults\<program file name>, set for the lifetime
// of the object and removed again afterwards. Wine reads it when a process
// of that name starts (for example Version: win2k, winxp, nt40, win98).
// The key is global to the prefix: tests that set one for a file name that
// other tests also run must hold a lock against them.
#pragma once

#include <string>

namespace robot {

class CWineAppDefault {
public:
    CWineAppDefault(const std::wstring& programFileName, const std::wstring& value,
                    const std::wstring& data);
    ~CWineAppDefault();
    CWineAppDefault(const CWineAppDefault&) = delete;
    CWineAppDefault& operator=(const CWineAppDefault&) = delete;

    bool IsSet() const { return m_bSet; }

private:
    std::wstring m_key;
    std::wstring m_value;
    bool m_bSet = false;
    bool m_bCreatedKey = false;
};

}  // namespace robot
