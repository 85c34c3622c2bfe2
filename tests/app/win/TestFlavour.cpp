// The test build's flavour (ZvpUpdaterTest.exe, never shipped): the Win32
// platform with seams that a test sets through the environment, for what
// Wine cannot play. Unset, each asks the operating system as the shipped
// program does.
//   ZVP_TEST_VERSION=fail             every version read fails
//   ZVP_TEST_VERSION=[148:]P.MAJ.MIN  the read gives platform P and that
//                                     version; with 148: a system that
//                                     refuses the 156-byte block
//   ZVP_TEST_ADMIN=0                  the user is not an administrator
//   ZVP_TEST_ENTRY_TABLE=malformed    the entry list's table has a row
//                                     that is not well formed
//   ZVP_TEST_HOLD=1                   after the checks, a box (text
//                                     "Held after the checks.") keeps the
//                                     program running until it is answered
//   ZVP_TEST_EVENT_LOG=FILE           one line per event appended to FILE:
//                                     "GetVersionExA SIZE RESULT",
//                                     "LoadResourceModule PATH RESULT",
//                                     "CreateCommandDevice", "RunAfterChecks"
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/win/Flavour.h"
#include "app/win/OsVersion.h"
#include "app/win/Win32StartupPlatform.h"
#include "framework/win/WinApp.h"

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void LogEvent(const std::string& line)
{
    const std::string path = Variable("ZVP_TEST_EVENT_LOG");
    if (path.empty())
        return;
    if (std::FILE* file = std::fopen(path.c_str(), "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

// GetVersionExA as ZVP_TEST_VERSION describes the system.
BOOL WINAPI TestGetVersionEx(LPOSVERSIONINFOA block)
{
    std::string spec = Variable("ZVP_TEST_VERSION");
    const DWORD size = block->dwOSVersionInfoSize;
    BOOL result = FALSE;
    bool only148 = spec.compare(0, 4, "148:") == 0;
    if (only148)
        spec.erase(0, 4);
    unsigned platform = 0, major = 0, minor = 0;
    if (std::sscanf(spec.c_str(), "%u.%u.%u", &platform, &major, &minor) == 3 &&
        (size == sizeof(OSVERSIONINFOA) || (size == sizeof(OSVERSIONINFOEXA) && !only148))) {
        block->dwPlatformId = platform;
        block->dwMajorVersion = major;
        block->dwMinorVersion = minor;
        result = TRUE;
    }
    LogEvent("GetVersionExA " + std::to_string(size) + " " + std::to_string(result));
    return result;
}

// A second row whose drive revision pattern has five characters.
const ENTRY_ROW kMalformedTable[] = {
    {"KELM", "RX-318K-P", "D.A?", "RX-318K-P_DAD.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {"KELM", "RX-318K-P", "0.9A?", "RX-318K-P_DAD.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};

class CTestStartupPlatform : public CWin32StartupPlatform {
public:
    COsVersionFields ReadVersion() override
    {
        if (Variable("ZVP_TEST_VERSION").empty())
            return CWin32StartupPlatform::ReadVersion();
        return COsVersion(TestGetVersionEx).GetFields();
    }
    BOOL LoadResourceModule(const CString& path) override
    {
        const BOOL loaded = CWin32StartupPlatform::LoadResourceModule(path);
        LogEvent("LoadResourceModule " + std::string(path) + " " + std::to_string(loaded));
        return loaded;
    }
    const ENTRY_ROW* GetEntryTable() override
    {
        if (Variable("ZVP_TEST_ENTRY_TABLE") == "malformed")
            return kMalformedTable;
        return CWin32StartupPlatform::GetEntryTable();
    }
    BOOL IsAdministrator() override
    {
        if (Variable("ZVP_TEST_ADMIN") == "0")
            return FALSE;
        return CWin32StartupPlatform::IsAdministrator();
    }
    CCdCommand* CreateCommandDevice() override
    {
        LogEvent("CreateCommandDevice");
        return CWin32StartupPlatform::CreateCommandDevice();
    }
    void RunAfterChecks() override
    {
        LogEvent("RunAfterChecks");
        if (Variable("ZVP_TEST_HOLD") == "1")
            MessageBoxA(nullptr, "Held after the checks.", AfxGetAppName(), MB_OK);
        CWin32StartupPlatform::RunAfterChecks();
    }
};

}  // namespace

CStartupPlatform& GetStartupPlatform()
{
    static CTestStartupPlatform platform;
    return platform;
}
