// The test build's flavour (ZvpUpdaterTest.exe, never shipped): the Win32
// platform with seams that a test sets through the environment, for what
// Wine cannot play. Unset, each asks the operating system as the shipped
// program does.
//   ZVP_TEST_VERSION=fail             every version read fails
//   ZVP_TEST_VERSION=[148:]P.MAJ.MIN  the read gives platform P and that
//                                     version; with 148: a system that
//                                     refuses the 156-byte block
//   ZVP_TEST_ADMIN=0                  the user is not an administrator
//   ZVP_TEST_ENTRY_TABLE=NAME         the entry list is built from the
//                                     tests' table NAME (malformed,
//                                     two-candidates, two-families,
//                                     wildcard: tests/ui/SimMachine.h)
//   ZVP_TEST_DRIVES=MACHINE           the command device runs on simulated
//                                     drives, the machine described as in
//                                     tests/ui/SimMachine.h ("none": no
//                                     drive); unset: on "SPTI"
//   ZVP_TEST_BREAK=OP                 with ZVP_TEST_DRIVES: every packet with
//                                     operation code OP (hexadecimal) throws
//                                     something other than a refusal
//   ZVP_TEST_SWAP=NAME                with ZVP_TEST_DRIVES: the first time a
//                                     drive is selected after a packet has
//                                     reached the machine (the updater
//                                     taking the drive once the scan is
//                                     done: between the main dialog's two
//                                     reads of the firmware file), the file
//                                     NAME.swap of the current folder
//                                     replaces NAME
//   ZVP_TEST_DRIVE_LOG=FILE           with ZVP_TEST_DRIVES: once the dialogs
//                                     have ended, FILE holds the simulated
//                                     machine's log (sim/SimLog.h): one line
//                                     for every packet that reached it, then
//                                     one line per drive
//   ZVP_TEST_RESTART=WHAT[,WHAT]      the restart's calls fail: no-token
//                                     (the process token cannot be opened),
//                                     not-assigned (the privilege is not
//                                     assigned), refused (Windows refuses
//                                     the restart). Windows is never
//                                     restarted: ExitWindowsEx is logged
//   ZVP_TEST_EVENT_LOG=FILE           one line per event appended to FILE:
//                                     "GetVersionExA SIZE RESULT",
//                                     "LoadResourceModule PATH RESULT",
//                                     "CreateCommandDevice", "RunAfterChecks",
//                                     "ExitWindowsEx FLAGS REASON accepted|refused"
// A seam whose value the test build does not understand shows a box saying
// so, which no test expects.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/win/Flavour.h"
#include "app/win/OsVersion.h"
#include "app/win/RestartCalls.h"
#include "app/win/UpdaterApp.h"
#include "app/win/Win32StartupPlatform.h"
#include "framework/win/WinApp.h"
#include "sim/SimLog.h"
#include "sim/SimTransport.h"
#include "tests/ui/BreakingTransport.h"
#include "tests/ui/HookedTransport.h"
#include "tests/ui/SimMachine.h"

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

// A seam's value that the test build does not understand.
void ReportBadSeam(const std::string& what)
{
    MessageBoxA(nullptr, what.c_str(), AfxGetAppName(), MB_OK);
}

// Whether ZVP_TEST_RESTART names this failure.
bool RestartFails(const char* what)
{
    const std::string list = "," + Variable("ZVP_TEST_RESTART") + ",";
    return list.find("," + std::string(what) + ",") != std::string::npos;
}

// GetVersionExA as ZVP_TEST_VERSION describes the system.
BOOL WINAPI TestGetVersionEx(LPOSVERSIONINFOA block)
{
    std::string versionText = Variable("ZVP_TEST_VERSION");
    const DWORD size = block->dwOSVersionInfoSize;
    BOOL result = FALSE;
    bool only148 = versionText.compare(0, 4, "148:") == 0;
    if (only148)
        versionText.erase(0, 4);
    unsigned platform = 0, major = 0, minor = 0;
    if (std::sscanf(versionText.c_str(), "%u.%u.%u", &platform, &major, &minor) == 3 &&
        (size == sizeof(OSVERSIONINFOA) || (size == sizeof(OSVERSIONINFOEXA) && !only148))) {
        block->dwPlatformId = platform;
        block->dwMajorVersion = major;
        block->dwMinorVersion = minor;
        result = TRUE;
    }
    LogEvent("GetVersionExA " + std::to_string(size) + " " + std::to_string(result));
    return result;
}

// The restart's Win32 calls, except that nothing is ever restarted and the
// steps that ZVP_TEST_RESTART names fail as Windows makes them fail.
class CTestRestartCalls : public CWin32RestartCalls {
public:
    BOOL OpenProcessToken(uint32_t access, void*& token) override
    {
        if (!RestartFails("no-token"))
            return CWin32RestartCalls::OpenProcessToken(access, token);
        token = nullptr;
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    BOOL AdjustTokenPrivileges(void* token, const CPrivilegeId& id, uint32_t attributes) override
    {
        if (!RestartFails("not-assigned"))
            return CWin32RestartCalls::AdjustTokenPrivileges(token, id, attributes);
        // A token without the privilege: the call succeeds and says so.
        ::SetLastError(ERROR_NOT_ALL_ASSIGNED);
        return TRUE;
    }
    BOOL ExitWindowsEx(unsigned flags, uint32_t reason) override
    {
        char line[64] = {};
        const bool refused = RestartFails("refused");
        std::snprintf(line, sizeof line, "ExitWindowsEx 0x%02X %u %s", flags,
                      static_cast<unsigned>(reason), refused ? "refused" : "accepted");
        LogEvent(line);
        if (refused)
            ::SetLastError(ERROR_ACCESS_DENIED);
        return refused ? FALSE : TRUE;
    }
};

class CTestStartupPlatform : public CWin32StartupPlatform {
public:
    using CWin32StartupPlatform::CWin32StartupPlatform;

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
        const std::string name = Variable("ZVP_TEST_ENTRY_TABLE");
        if (name.empty())
            return CWin32StartupPlatform::GetEntryTable();
        const ENTRY_ROW* table = sim_machine::TestEntryTable(name);
        if (table == nullptr) {
            ReportBadSeam("ZVP_TEST_ENTRY_TABLE: no table " + name);
            return CWin32StartupPlatform::GetEntryTable();
        }
        return table;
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
        if (std::getenv("ZVP_TEST_DRIVES") == nullptr)
            return CWin32StartupPlatform::CreateCommandDevice();
        std::vector<CSimDrive> drives;
        const std::string problem = sim_machine::ParseDrives(Variable("ZVP_TEST_DRIVES"), drives);
        if (!problem.empty())
            ReportBadSeam("ZVP_TEST_DRIVES: " + problem);
        int breakOn = kNeverBreak;
        const std::string opcode = Variable("ZVP_TEST_BREAK");
        if (!opcode.empty() && !sim_machine::ParseOpcode(opcode, breakOn))
            ReportBadSeam("ZVP_TEST_BREAK: " + opcode + " is no operation code");
        m_pMachine.reset(new CSimTransport(drives));
        m_pTransport.reset(new CBreakingTransport(*m_pMachine, breakOn));
        m_pHooks.reset(new CHookedTransport(*m_pTransport));
        const std::string swapped = Variable("ZVP_TEST_SWAP");
        if (!swapped.empty()) {
            m_pHooks->beforeSelect = [this, swapped](uint32_t) {
                if (m_bSwapped || m_pMachine->Log().empty())
                    return;
                m_bSwapped = true;
                if (!MoveFileExA((swapped + ".swap").c_str(), swapped.c_str(),
                                 MOVEFILE_REPLACE_EXISTING))
                    ReportBadSeam("ZVP_TEST_SWAP: " + swapped + ".swap could not replace it");
            };
        }
        return new CCdCommand(m_pHooks.get());
    }
    void RunAfterChecks() override
    {
        LogEvent("RunAfterChecks");
        CWin32StartupPlatform::RunAfterChecks();
        WriteDriveLog();
    }

private:
    void WriteDriveLog()
    {
        const std::string path = Variable("ZVP_TEST_DRIVE_LOG");
        if (m_pMachine == nullptr || path.empty())
            return;
        if (std::FILE* file = std::fopen(path.c_str(), "w")) {
            std::fputs(FormatSimLog(*m_pMachine).c_str(), file);
            std::fclose(file);
        }
    }

    std::unique_ptr<CSimTransport> m_pMachine;
    std::unique_ptr<CBreakingTransport> m_pTransport;
    std::unique_ptr<CHookedTransport> m_pHooks;
    bool m_bSwapped = false;
};

}  // namespace

CStartupPlatform& GetStartupPlatform()
{
    static CTestStartupPlatform platform(theApp, GetRestartCalls());
    return platform;
}

CRestartCalls& GetRestartCalls()
{
    static CTestRestartCalls calls;
    return calls;
}
