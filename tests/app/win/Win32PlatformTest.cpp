// Start-up's Win32 platform under Wine: each operation against what the
// system itself reports.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/win/RestartCalls.h"
#include "app/win/Win32StartupPlatform.h"
#include "framework/win/Resources.h"
#include "res/resource.h"
#include "tests/robot/win/Paths.h"

namespace {

// The platform over an application object and the restart's calls, which
// only the dialog sequence after the checks would use.
class Win32StartupPlatform : public testing::Test {
protected:
    CUpdaterAppCore app;
    CWin32RestartCalls calls;
    CWin32StartupPlatform platform{app, calls};
};

TEST_F(Win32StartupPlatform, ModulePathIsTheProgramFile)
{
    CString path;
    ASSERT_TRUE(platform.ReadModulePath(path));
    char expected[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, expected, MAX_PATH);
    EXPECT_EQ(std::string(path), expected);
    EXPECT_NE(std::string(path).find("app_win_tests.exe"), std::string::npos);
}

TEST_F(Win32StartupPlatform, SystemLanguageIsFourHexadecimalDigits)
{
    const std::string language(platform.ReadSystemLanguage());
    char expected[8] = {};
    GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_ILANGUAGE, expected, sizeof expected);
    EXPECT_EQ(language, expected);
    EXPECT_EQ(language.size(), 4u);
}

TEST_F(Win32StartupPlatform, MissingModuleLeavesTheResourcesAlone)
{
    const HINSTANCE before = AfxGetResourceHandle();
    EXPECT_FALSE(platform.LoadResourceModule("C:\\no such folder\\Zvp_JP.DLL"));
    EXPECT_EQ(AfxGetResourceHandle(), before);
}

TEST_F(Win32StartupPlatform, LoadedModuleIsTheSourceOfLaterResources)
{
    const std::string path =
        robot::ToCodePage(robot::FromHostPath(robot::GetEnvironment("ZVP_LANGUAGE_MODULE_JP")));
    ASSERT_FALSE(path.empty());
    const HINSTANCE before = AfxGetResourceHandle();
    ASSERT_TRUE(platform.LoadResourceModule(path.c_str()));
    EXPECT_NE(AfxGetResourceHandle(), before);
    EXPECT_EQ(std::string(platform.LoadText(IDS_UNSUPPORTED_WINDOWS)),
              "Test language module JP: string 103");
    EXPECT_EQ(std::string(platform.LoadText(IDS_ALREADY_RUNNING)),
              "Other updater is already running.")
        << "the module carries every string";
    AfxSetResourceHandle(nullptr);
}

TEST_F(Win32StartupPlatform, SecondMutexOfTheNameReportsThatItExists)
{
    const std::string name = "ZvpPlatformTest" + std::to_string(GetCurrentProcessId());
    BOOL existed = TRUE;
    void* first = platform.CreateInstanceMutex(name.c_str(), existed);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(existed);
    void* second = platform.CreateInstanceMutex(name.c_str(), existed);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(existed);
    // The creator owns it: a release succeeds once.
    platform.ReleaseInstanceMutex(first);
    EXPECT_FALSE(ReleaseMutex(first)) << "ownership was released";
    CloseHandle(second);
    CloseHandle(first);
}

TEST_F(Win32StartupPlatform, CommandDeviceIsOnThePassThroughTransport)
{
    // The prefix has a CD-ROM drive at E: and a removable drive at F:.
    std::unique_ptr<CCdCommand> command(platform.CreateCommandDevice());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetDeviceCount(), 2);
    EXPECT_EQ(std::string(command->GetDeviceName()), "E:");
}

TEST_F(Win32StartupPlatform, VersionAdministratorAndTable)
{
    EXPECT_TRUE(platform.ReadVersion().m_bValid);
    EXPECT_TRUE(platform.IsAdministrator()) << "Wine's user is an administrator";
    EXPECT_EQ(platform.GetEntryTable(), g_entryTable);
    EXPECT_EQ(std::string(platform.LoadText(IDS_ALREADY_RUNNING)),
              "Other updater is already running.");
}

}  // namespace
