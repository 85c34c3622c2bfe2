// What only the Win32 search shows: Windows matches a pattern against the
// 8.3 short name of a long name as well, and hands back long names whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/FileSearch.h"
#include "tests/catalogue/CatalogueTestSupport.h"

namespace {

class FileSearchWin32Test : public catalogue_test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_current.reset(new catalogue_test::CurrentFolder(Folder()));
    }
    void TearDown() override
    {
        m_current.reset();
        TempFolderTest::TearDown();
    }

private:
    std::unique_ptr<catalogue_test::CurrentFolder> m_current;
};

TEST_F(FileSearchWin32Test, APatternAlsoMatchesTheShortNameOfALongOne)
{
    // "firmware.zvpx" has a short name with the extension ZVP, which "*.zvp"
    // matches; the native search, which knows long names only, finds nothing.
    WriteFile("firmware.zvpx", {1});
    std::unique_ptr<CFileSearch> search = StartFileSearch("*.zvp");
    ASSERT_NE(search, nullptr);
    EXPECT_STREQ(search->GetName(), "firmware.zvpx") << "the long name is given back";
    EXPECT_FALSE(search->Next());
    EXPECT_FALSE(MatchFileNamePattern("firmware.zvpx", "*.zvp"));
}

TEST_F(FileSearchWin32Test, ALongNameComesBackWhole)
{
    const std::string name = std::string(240, 'L') + ".ZVP";
    WriteFile(name, {1});
    std::unique_ptr<CFileSearch> search = StartFileSearch("L*.ZVP");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(std::string(search->GetName()), name);
    EXPECT_FALSE(search->Next());
}

}  // namespace
