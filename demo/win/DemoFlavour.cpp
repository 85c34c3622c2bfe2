// The demonstration build's flavour (ZvpUpdaterDemo.exe, made for the
// demonstration, never shipped): the program itself, the Win32 platform of
// the shipped program, except that
//   - the command device talks to one simulated drive instead of SCSI
//     pass-through: a KELM RX-318K-P at revision D.AB as E:, empty with its
//     tray closed, that answers in a real drive's time (3 ms a command,
//     3 s more for the save that takes new firmware) and takes only DAD
//     firmware. ZVP_DEMO_DRIVE_TAKES=REV names the one firmware revision
//     the drive's hardware takes instead (the refusal walk: DAE), so that
//     the DAD file is one for another revision and its header is refused
//     with ILLEGAL REQUEST, INVALID FIELD IN PARAMETER LIST (5/26/00);
//   - the title and the About box say that the drive is simulated;
//   - the restart never restarts anything: its calls make no system call,
//     succeed, and a box says what would have happened;
//   - once the dialogs have ended, the drive's log (sim/SimLog.h) is
//     written to drive.log in the current folder.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/win/Flavour.h"
#include "app/win/UpdaterApp.h"
#include "app/win/Win32StartupPlatform.h"
#include "demo/win/Demo.h"
#include "framework/win/MessageBox.h"
#include "sim/SimLog.h"
#include "sim/SimTransport.h"
#include "ui/win/DialogNote.h"

namespace {

constexpr int kCommandMicroseconds = 3000;
constexpr int kSaveMilliseconds = 3000;

// The revision the drive's hardware takes: DAD, or the one the walk names
// (at most a header's four characters; anything longer takes nothing).
std::string TakenRevision()
{
    char revision[8] = {};
    const DWORD length = GetEnvironmentVariableA(kDemoDriveTakes, revision, sizeof revision);
    if (length == 0)
        return "DAD";
    return length < sizeof revision ? revision : "";
}

CSimDrive DemoDrive()
{
    CSimDrive drive;  // KELM RX-318K-P at D.AB as E:, empty, tray closed
    drive.commandMicroseconds = kCommandMicroseconds;
    drive.saveMilliseconds = kSaveMilliseconds;
    drive.Loader().takenRevisions = {TakenRevision()};
    return drive;
}

// Every step of the restart succeeds without a system call; the request
// itself only says what a real update would do now.
class CDemoRestartCalls : public CRestartCalls {
public:
    BOOL OpenProcessToken(uint32_t /*access*/, void*& token) override
    {
        token = nullptr;
        return TRUE;
    }
    BOOL LookupPrivilegeValueA(const char* /*name*/, CPrivilegeId& id) override
    {
        id = CPrivilegeId();
        return TRUE;
    }
    BOOL AdjustTokenPrivileges(void* /*token*/, const CPrivilegeId& /*id*/,
                               uint32_t /*attributes*/) override
    {
        return TRUE;
    }
    uint32_t GetLastError() override { return 0; }
    BOOL ExitWindowsEx(unsigned /*flags*/, uint32_t /*reason*/) override
    {
        AfxMessageBox(kDemoRestartText, MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
};

class CDemoStartupPlatform : public CWin32StartupPlatform {
public:
    using CWin32StartupPlatform::CWin32StartupPlatform;

    CCdCommand* CreateCommandDevice() override
    {
        SetDialogNote(kDemoNote);
        m_pMachine.reset(new CSimTransport({DemoDrive()}));
        return new CCdCommand(m_pMachine.get());
    }
    void RunAfterChecks() override
    {
        CWin32StartupPlatform::RunAfterChecks();
        if (std::FILE* file = std::fopen(kDemoDriveLog, "w")) {
            std::fputs(FormatSimLog(*m_pMachine).c_str(), file);
            std::fclose(file);
        }
    }

private:
    std::unique_ptr<CSimTransport> m_pMachine;
};

}  // namespace

CStartupPlatform& GetStartupPlatform()
{
    static CDemoStartupPlatform platform(theApp, GetRestartCalls());
    return platform;
}

CRestartCalls& GetRestartCalls()
{
    static CDemoRestartCalls calls;
    return calls;
}
