// The application object's portable part, in one source file
// (UpdaterAppCore.cpp): start-up with its four checks in their fixed order,
// the dialog sequence and the restart, the exit handler's work, the
// program's path, its language module, and the drives of the last scan.
// CUpdaterApp (app/win/) runs it over the Win32 platform; tests run it over
// a fake one.
#pragma once

#include <vector>

#include "app/DialogSequence.h"
#include "app/RestartCalls.h"
#include "app/StartupPlatform.h"
#include "catalogue/DriveInfo.h"
#include "catalogue/EntryList.h"
#include "framework/Types.h"
#include "ui/MainDialogApp.h"

// The name of the single-instance mutex, in the session's own namespace.
constexpr const char* kInstanceMutexName = "PreventSecondInstance";

class CUpdaterAppCore : public CMainDialogApp {
public:
    CUpdaterAppCore() = default;
    // Deletes the entry list, which lives as long as the application object.
    ~CUpdaterAppCore() override;
    CUpdaterAppCore(const CUpdaterAppCore&) = delete;
    CUpdaterAppCore& operator=(const CUpdaterAppCore&) = delete;

    // Start-up, the body of InitInstance: reads the version, splits the
    // program's path, loads the language module, builds the entry list, then
    // refuses a malformed entry list, a Windows before NT 5, a user who is
    // not an administrator and a second instance, in this order, each with
    // its message, an error box and exit code 1. Only when all four pass is
    // the command device created (g_pCommand) and what follows run.
    // Always FALSE: no message loop follows.
    BOOL RunStartup(CStartupPlatform& platform);

    // The dialog sequence, what follows the checks (the platform's
    // RunAfterChecks runs it): the consent dialog, then the main dialog.
    // Declining the agreement ends it with exit code 1; a main dialog ending
    // with "Back" starts it over with new dialogs; one ending with OK (an
    // update done, its restart accepted) restarts Windows through calls;
    // any other result ends it. Apart from the declined agreement, the
    // dialogs set the exit code. Needs the platform of RunStartup.
    void RunDialogSequence(CSequenceDialogs& dialogs, CRestartCalls& calls);

    // Enables the shutdown privilege and asks Windows to restart. Each step
    // that fails shows its message (question icon, OK) and the next still
    // runs; it returns after the request, whether or not Windows accepted
    // it. The exit code stays. Needs the platform of RunStartup, whose
    // message box shows the messages.
    void RestartWindows(CRestartCalls& calls);

    // The body of ExitInstance: deletes the command device, releases the
    // instance mutex (no effect when another instance owns it), and returns
    // g_exitCode.
    int RunExit();

    // Reads the program's path into m_szModulePath and its parts. FALSE,
    // every member unchanged, when the path cannot be read or a part would
    // not fit its member (a part is never cut short).
    BOOL SplitModulePath();

    // Loads the language module that the system's default language chooses
    // from the program's folder. TRUE when none is chosen; FALSE when one is
    // chosen but cannot be loaded, or the program's folder is not known, or
    // the module's path would be too long; the program's own resources then
    // stay in use.
    BOOL LoadLanguageResources();

    // The drive scan over g_pCommand and the entry list: 1 when a drive was
    // kept, else 0 (also without a command device or an entry list).
    int ScanDrives() override;
    int GetDriveCount() const override { return static_cast<int>(m_drives.size()); }
    // A copy of the record; an empty record for an index outside the list.
    CDriveInfo GetDrive(int index) const override;
    CEntryList* GetEntryList() const override { return m_pEntryList; }

    static constexpr int kModulePathSize = 260;
    static constexpr int kModuleDriveSize = 3;
    static constexpr int kModulePartSize = 256;

    CEntryList* m_pEntryList = nullptr;
    char m_szModulePath[kModulePathSize] = {};    // full path of the program file
    char m_szModuleDrive[kModuleDriveSize] = {};  // such as C:
    char m_szModuleDir[kModulePartSize] = {};     // with its trailing backslash
    char m_szModuleName[kModulePartSize] = {};    // base name, without folder and extension
    char m_szModuleExt[kModulePartSize] = {};     // extension, with its dot
    void* m_hInstanceMutex = nullptr;             // the single-instance mutex (a HANDLE)
    std::vector<CDriveInfo> m_drives;             // the drives kept by the last scan

protected:
    CStartupPlatform* m_pPlatform = nullptr;

private:
    // Shows the message with the error icon; exit code 1. FALSE, for
    // RunStartup to return.
    BOOL Refuse(const CString& message);
};
