// Start-up's Win32 platform under Wine: each operation against what the
// system itself reports.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/win/ModuleAsData.h"
#include "app/win/RestartCalls.h"
#include "app/win/Win32StartupPlatform.h"
#include "framework/win/Resources.h"
#include "res/resource.h"
#include "robot/win/Paths.h"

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

// A system's answers to LoadLibraryExA, and the flags it was asked with.
struct CFakeLoader {
    static std::vector<DWORD> calls;
    static bool knowsImageResource;  // false: Windows 2000 or XP
    static DWORD missingError;        // non-zero: the file cannot be loaded at all

    static HMODULE WINAPI Load(LPCSTR /*path*/, HANDLE /*file*/, DWORD flags)
    {
        calls.push_back(flags);
        if (missingError != 0) {
            SetLastError(missingError);
            return nullptr;
        }
        if ((flags & LOAD_LIBRARY_AS_IMAGE_RESOURCE) && !knowsImageResource) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x10000 | flags));
    }
};
std::vector<DWORD> CFakeLoader::calls;
bool CFakeLoader::knowsImageResource = true;
DWORD CFakeLoader::missingError = 0;

TEST(ModuleAsData, TheSecondFlagWhereTheSystemKnowsItDataAloneWhereItIsRefused)
{
    constexpr DWORD kData = LOAD_LIBRARY_AS_DATAFILE;
    constexpr DWORD kBoth = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
    const struct {
        const char* name;
        bool knowsImageResource;
        DWORD missingError;
        std::vector<DWORD> calls;
        INT_PTR module;  // 0: none
    } kSystems[] = {
        {"Vista and later", true, 0, {kBoth}, 0x10000 | kBoth},
        {"Windows 2000 and XP", false, 0, {kBoth, kData}, 0x10000 | kData},
        {"no such file", true, ERROR_FILE_NOT_FOUND, {kBoth}, 0},
        {"no such file on XP", false, ERROR_MOD_NOT_FOUND, {kBoth}, 0},
    };
    for (const auto& system : kSystems) {
        CFakeLoader::calls.clear();
        CFakeLoader::knowsImageResource = system.knowsImageResource;
        CFakeLoader::missingError = system.missingError;
        const HMODULE module = LoadModuleAsData("C:\\Zvp\\Zvp_JP.DLL", CFakeLoader::Load);
        EXPECT_EQ(reinterpret_cast<INT_PTR>(module), system.module) << system.name;
        EXPECT_EQ(CFakeLoader::calls, system.calls) << system.name;
    }
}

TEST_F(Win32StartupPlatform, LimitedDllSearchFindsNoModuleInTheCurrentOrTheProgramsFolder)
{
    // The same module under two names: one in a current folder of its own,
    // one in the test program's folder; both found by name alone as the
    // process starts. Loaded as a library, as code is loaded (it has no
    // entry point to run): Wine searches for data files in every folder
    // whatever the limit.
    const std::wstring module = robot::FromHostPath(robot::GetEnvironment("ZVP_LANGUAGE_MODULE_JP"));
    wchar_t temp[MAX_PATH] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring current = std::wstring(temp) + L"ZvpDllSearch" +
                                 std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(current.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(module.c_str(), (current + L"ZvpInCurrent.DLL").c_str(), FALSE));
    const std::wstring beside = robot::ExecutableDir() + L"ZvpBesideTheProgram.DLL";
    ASSERT_TRUE(CopyFileW(module.c_str(), beside.c_str(), FALSE));
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));
    const auto found = [](const char* name) {
        HMODULE loaded = LoadLibraryA(name);
        if (loaded != nullptr)
            FreeLibrary(loaded);
        return loaded != nullptr;
    };
    EXPECT_TRUE(found("ZvpInCurrent.DLL"));
    EXPECT_TRUE(found("ZvpBesideTheProgram.DLL"));
    platform.LimitDllSearch();
    EXPECT_FALSE(found("ZvpInCurrent.DLL"));
    EXPECT_FALSE(found("ZvpBesideTheProgram.DLL")) << "the system folder alone";
    // The system's own DLLs are still found by name.
    EXPECT_TRUE(found("version.dll"));
    SetCurrentDirectoryW(previous);
    DeleteFileW((current + L"ZvpInCurrent.DLL").c_str());
    RemoveDirectoryW(current.c_str());
    DeleteFileW(beside.c_str());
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
