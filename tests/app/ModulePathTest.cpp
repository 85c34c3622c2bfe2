// The program's path in its parts, as start-up keeps them.
#include <gtest/gtest.h>

#include <string>

#include "app/UpdaterAppCore.h"
#include "tests/app/FakeStartupPlatform.h"

namespace {

struct CPathApp : CUpdaterAppCore {
    explicit CPathApp(CStartupPlatform& platform) { m_pPlatform = &platform; }
};

TEST(SplitModulePath, KeepsThePathAndItsParts)
{
    CFakeStartupPlatform platform;
    CPathApp app(platform);
    platform.modulePath = "C:\\Program Files\\Zvp\\ZvpUpdater.exe";
    EXPECT_TRUE(app.SplitModulePath());
    EXPECT_STREQ(app.m_szModulePath, "C:\\Program Files\\Zvp\\ZvpUpdater.exe");
    EXPECT_STREQ(app.m_szModuleDrive, "C:");
    EXPECT_STREQ(app.m_szModuleDir, "\\Program Files\\Zvp\\");
    EXPECT_STREQ(app.m_szModuleName, "ZvpUpdater");
    EXPECT_STREQ(app.m_szModuleExt, ".exe");
}

TEST(SplitModulePath, UnreadablePathLeavesThePartsAsTheyWere)
{
    CFakeStartupPlatform platform;
    CPathApp app(platform);
    ASSERT_TRUE(app.SplitModulePath());
    platform.modulePathReadable = FALSE;
    EXPECT_FALSE(app.SplitModulePath());
    EXPECT_STREQ(app.m_szModuleName, "ZvpUpdater");
    EXPECT_STREQ(app.m_szModuleDir, "\\Program Files\\Zvp\\");
}

TEST(SplitModulePath, LongestPathFitsAndNoPartIsEverCut)
{
    CFakeStartupPlatform platform;
    CPathApp app(platform);
    // 259 characters: the longest path the program's buffer holds.
    platform.modulePath = "C:\\" + std::string(250, 'd') + "\\a.exe";
    ASSERT_EQ(platform.modulePath.size(), 259u);
    EXPECT_TRUE(app.SplitModulePath());
    EXPECT_EQ(std::string(app.m_szModuleDir).size(), 252u);

    // A folder of 256 characters does not fit its 256-byte member with the
    // terminator; cutting it would name another folder.
    platform.modulePath = "\\\\" + std::string(253, 's') + "\\x.e";
    EXPECT_FALSE(app.SplitModulePath());
    EXPECT_EQ(std::string(app.m_szModuleDir).size(), 252u) << "the earlier parts stay";

    platform.modulePath = "C:\\" + std::string(260, 'p') + ".exe";
    EXPECT_FALSE(app.SplitModulePath()) << "longer than the path member";
}

}  // namespace
