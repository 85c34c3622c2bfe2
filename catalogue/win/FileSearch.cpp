// The Win32 search: FindFirstFileA on the pattern in the current folder,
// FindNextFileA for each further name, FindClose at the end. Windows applies
// the wildcards itself, to long and 8.3 short names alike.
#include "catalogue/FileSearch.h"

#include <windows.h>

#include <cstring>

namespace {

class CWin32FileSearch : public CFileSearch {
public:
    CWin32FileSearch(HANDLE handle, const WIN32_FIND_DATAA& found)
        : m_handle(handle), m_found(found)
    {
        Terminate();
    }
    ~CWin32FileSearch() override { FindClose(m_handle); }
    CWin32FileSearch(const CWin32FileSearch&) = delete;
    CWin32FileSearch& operator=(const CWin32FileSearch&) = delete;

    const char* GetName() const override { return m_found.cFileName; }

    bool Next() override
    {
        if (!FindNextFileA(m_handle, &m_found)) {
            m_found.cFileName[0] = '\0';
            return false;
        }
        Terminate();
        return true;
    }

private:
    // The system terminates the name; a name that filled the field whole
    // would otherwise run on into the next member.
    void Terminate() { m_found.cFileName[sizeof m_found.cFileName - 1] = '\0'; }

    HANDLE m_handle;
    WIN32_FIND_DATAA m_found;
};

}  // namespace

std::unique_ptr<CFileSearch> StartFileSearch(const char* pattern)
{
    if (pattern == nullptr)
        return nullptr;
    WIN32_FIND_DATAA found;
    std::memset(&found, 0, sizeof found);
    const HANDLE handle = FindFirstFileA(pattern, &found);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::unique_ptr<CFileSearch>(new CWin32FileSearch(handle, found));
}
