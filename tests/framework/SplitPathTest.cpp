// The four parts of a path, as the program's title and its language
// modules' folder are taken from its own path.
#include <gtest/gtest.h>

#include <string>

#include "framework/SplitPath.h"

namespace {

struct SplitCase {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
};

const SplitCase kCases[] = {
    {"C:\\Program Files\\Zvp\\ZvpUpdater.exe", "C:", "\\Program Files\\Zvp\\", "ZvpUpdater", ".exe"},
    {"z:/work/build/ZvpUpdater.EXE", "z:", "/work/build/", "ZvpUpdater", ".EXE"},
    {"C:\\a.b\\prog", "C:", "\\a.b\\", "prog", ""},            // a dot in a folder is not the extension
    {"C:\\dir\\name.part.exe", "C:", "\\dir\\", "name.part", ".exe"},  // the last dot counts
    {"\\\\server\\share\\x.exe", "", "\\\\server\\share\\", "x", ".exe"},
    {"C:x.exe", "C:", "", "x", ".exe"},
    {"x.exe", "", "", "x", ".exe"},
    {"C:\\dir\\.hidden", "C:", "\\dir\\", "", ".hidden"},
    {"C:\\dir\\", "C:", "\\dir\\", "", ""},
    {"1:\\x.exe", "", "1:\\", "x", ".exe"},  // only a letter makes a drive
    {"", "", "", "", ""},
};

TEST(SplitPath, PartsOfPaths)
{
    for (const SplitCase& c : kCases) {
        const CPathParts parts = SplitPath(c.path);
        EXPECT_EQ(std::string(parts.m_strDrive), c.drive) << c.path;
        EXPECT_EQ(std::string(parts.m_strDir), c.dir) << c.path;
        EXPECT_EQ(std::string(parts.m_strName), c.name) << c.path;
        EXPECT_EQ(std::string(parts.m_strExt), c.ext) << c.path;
        EXPECT_EQ(std::string(parts.m_strDrive + parts.m_strDir + parts.m_strName + parts.m_strExt),
                  c.path);
    }
}

TEST(SplitPath, NullIsEmpty)
{
    const CPathParts parts = SplitPath(nullptr);
    EXPECT_TRUE(parts.m_strDrive.IsEmpty() && parts.m_strDir.IsEmpty() &&
                parts.m_strName.IsEmpty() && parts.m_strExt.IsEmpty());
}

}  // namespace
