// The file search in the current folder, natively through the POSIX twin and
// under Wine through FindFirstFileA and FindNextFileA: the cases where both
// find the same names. What only Windows does is in win/FileSearchWin32Test.cpp.
#include "catalogue/FileSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/catalogue/CatalogueTestSupport.h"

namespace {

TEST(MatchFileNamePattern, AppliesStarAndQuestionMarkToTheWholeName)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"RX-318K-P_DAD.ZVP", "RX-318K-P_DAD.ZVP", true},
        {"rx-318k-p_dad.zvp", "RX-318K-P_DAD.ZVP", true},    // letters in either case
        {"RX-318K-P_DAD.ZVPX", "RX-318K-P_DAD.ZVP", false},  // the whole name, not a prefix
        {"RX-318K-P_DAD.ZV", "RX-318K-P_DAD.ZVP", false},
        {"A.ZVP", "?.ZVP", true},
        {".ZVP", "?.ZVP", false},  // '?' stands for exactly one character
        {"AB.ZVP", "?.ZVP", false},
        {"A.ZVP", "*.ZVP", true},
        {".ZVP", "*.ZVP", true},  // '*' for none as well
        {"A.B.ZVP", "*.ZVP", true},
        {"A.ZVPX", "*.ZVP", false},
        {"A.ZVP", "*", true},
        {".", "*", true},
        {"A.ZVP", "A*P", true},
        {"AZP", "A*Z*P", true},
        {"AXZYZP", "A*Z*P", true},  // the last '*' retried over several characters
        {"AXZYZPQ", "A*Z*P", false},
        {"A*B", "A*B", true},
        {"[A]", "[A]", true},  // no other character is special
        {"A", "[A]", false},
        {"A\\B", "A\\B", true},
        {"AB", "A\\B", false},
        {"\xE4.ZVP", "\xC4.ZVP", false},  // only ASCII letters fold
        {"A.ZVP", "", false},
        {"", "", true},
        {"", "*", true},
        {"", "?", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchFileNamePattern(c.name, c.pattern), c.matches)
            << c.name << " / " << c.pattern;
    EXPECT_FALSE(MatchFileNamePattern(nullptr, "*"));
    EXPECT_FALSE(MatchFileNamePattern("A", nullptr));
}

// A current folder holding a few files, a folder whose name looks like a
// file's, and a file in a subfolder.
class FileSearchTest : public catalogue_test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        for (const char* name : {"RX-318K-P_DAD.ZVP", "A.ZVP", "B.zvp", "notes.txt"})
            WriteFile(name, {1, 2, 3});
        std::filesystem::create_directory(Folder() / "folder.zvp");
        std::filesystem::create_directory(Folder() / "sub");
        WriteFile("sub/C.ZVP", {1, 2, 3});
        m_current.reset(new catalogue_test::CurrentFolder(Folder()));
    }
    void TearDown() override
    {
        m_current.reset();
        TempFolderTest::TearDown();
    }

    // Every name the search finds, sorted: the order is the system's.
    static std::vector<std::string> Found(const char* pattern)
    {
        std::vector<std::string> names;
        std::unique_ptr<CFileSearch> search = StartFileSearch(pattern);
        if (search == nullptr)
            return names;
        do
            names.push_back(search->GetName());
        while (search->Next());
        EXPECT_STREQ(search->GetName(), "") << "no name after the end";
        EXPECT_FALSE(search->Next()) << "the end stays the end";
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::unique_ptr<catalogue_test::CurrentFolder> m_current;
};

TEST_F(FileSearchTest, FindsTheMatchingNamesOfTheCurrentFolderOnly)
{
    using Names = std::vector<std::string>;
    struct Case {
        const char* pattern;
        Names names;
    };
    const Case cases[] = {
        {"RX-318K-P_DAD.ZVP", {"RX-318K-P_DAD.ZVP"}},
        {"rx-318k-p_dad.zvp", {"RX-318K-P_DAD.ZVP"}},  // as the Windows file systems compare
        {"RX-318K-P_???.ZVP", {"RX-318K-P_DAD.ZVP"}},
        {"?.ZVP", {"A.ZVP", "B.zvp"}},
        {"*.ZVP", {"A.ZVP", "B.zvp", "RX-318K-P_DAD.ZVP", "folder.zvp"}},  // folders too
        {"*", {".", "..", "A.ZVP", "B.zvp", "RX-318K-P_DAD.ZVP", "folder.zvp", "notes.txt", "sub"}},
        {"C.ZVP", {}},  // it lies in a subfolder
        {"missing.zvp", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.pattern), c.names) << c.pattern;
    EXPECT_EQ(StartFileSearch(nullptr), nullptr);
}

TEST_F(FileSearchTest, NamesOpenRelativeToTheCurrentFolder)
{
    std::unique_ptr<CFileSearch> search = StartFileSearch("RX-318K-P_DAD.ZVP");
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(search->GetName()));
    EXPECT_FALSE(search->Next());
}

}  // namespace
