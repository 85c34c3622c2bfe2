// The native build searches the current folder with opendir and readdir and
// matches each name with MatchFileNamePattern. It differs from the Windows
// search only where FileSearch.h says: no 8.3 short names, none of Windows'
// quirks for a trailing '.' or '?', and the order in which the file system
// lists its entries. A pattern with a folder part matches nothing.
#include "catalogue/FileSearch.h"

#include <dirent.h>

#include <string>
#include <utility>

namespace {

class CPosixFileSearch : public CFileSearch {
public:
    CPosixFileSearch(DIR* folder, std::string pattern)
        : m_folder(folder), m_pattern(std::move(pattern))
    {
    }
    ~CPosixFileSearch() override { closedir(m_folder); }
    CPosixFileSearch(const CPosixFileSearch&) = delete;
    CPosixFileSearch& operator=(const CPosixFileSearch&) = delete;

    const char* GetName() const override { return m_name.c_str(); }

    bool Next() override
    {
        while (const dirent* entry = readdir(m_folder)) {
            if (MatchFileNamePattern(entry->d_name, m_pattern.c_str())) {
                m_name = entry->d_name;
                return true;
            }
        }
        m_name.clear();
        return false;
    }

private:
    DIR* m_folder;
    std::string m_pattern;
    std::string m_name;
};

}  // namespace

std::unique_ptr<CFileSearch> StartFileSearch(const char* pattern)
{
    if (pattern == nullptr)
        return nullptr;
    DIR* folder = opendir(".");
    if (folder == nullptr)
        return nullptr;
    std::unique_ptr<CFileSearch> search(new CPosixFileSearch(folder, pattern));
    if (!search->Next())
        return nullptr;
    return search;
}
