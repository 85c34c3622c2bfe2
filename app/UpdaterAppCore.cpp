#include "app/UpdaterAppCore.h"

#include <cstring>

#include "EntryListMessage.h"
#include "app/LanguageModule.h"
#include "catalogue/DriveScan.h"
#include "framework/ExitCode.h"
#include "framework/MessageBoxType.h"
#include "framework/SplitPath.h"
#include "res/resource.h"

namespace {

// Whether text fits a member of size bytes with its terminator.
bool Fits(const CString& text, int size)
{
    return text.GetLength() < size;
}

// Copies text into a member that it fits.
void Store(char* member, const CString& text)
{
    std::memcpy(member, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
}

// The restart's messages are compiled in: a language module changes none.
constexpr const char* kTokenFailed = "NG OpenProcessToken while restar your system.";
constexpr const char* kPrivilegeFailed = "NG AdjustTokenPrivileges while restart your system.";
constexpr const char* kRestartRefused = "NG ExitWindowsEx on Win2K or WinXP.";
constexpr unsigned kRestartBoxType = kBoxIconQuestion | kBoxOk;

}  // namespace

CUpdaterAppCore::~CUpdaterAppCore()
{
    delete m_pEntryList;
}

BOOL CUpdaterAppCore::RunStartup(CStartupPlatform& platform)
{
    m_pPlatform = &platform;

    platform.LimitDllSearch();
    platform.DisableWindowsGhosting();
    const COsVersionFields version = platform.ReadVersion();
    platform.Enable3dControls();
    SplitModulePath();
    LoadLanguageResources();

    m_pEntryList = new CEntryList(platform.GetEntryTable());
    if (!m_pEntryList->IsUsable())
        return Refuse(kEntryListMessage);
    if (!IsSupportedWindows(version))
        return Refuse(platform.LoadText(IDS_UNSUPPORTED_WINDOWS));
    if (!platform.IsAdministrator())
        return Refuse(platform.LoadText(IDS_NOT_ADMINISTRATOR));
    BOOL alreadyExists = FALSE;
    // Kept also when it is the other instance's: the release then does nothing.
    m_hInstanceMutex = platform.CreateInstanceMutex(kInstanceMutexName, alreadyExists);
    if (alreadyExists)
        return Refuse(platform.LoadText(IDS_ALREADY_RUNNING));

    g_pCommand = platform.CreateCommandDevice();
    platform.RunAfterChecks();
    return FALSE;
}

BOOL CUpdaterAppCore::Refuse(const CString& message)
{
    m_pPlatform->ShowMessage(message, kRefusalBoxType);
    g_exitCode = 1;
    return FALSE;
}

void CUpdaterAppCore::RunDialogSequence(CSequenceDialogs& dialogs, CRestartCalls& calls)
{
    for (;;) {
        // A consent dialog that could not be shown counts as accepted: the
        // main dialog still has to open, or the run fails below.
        if (dialogs.RunConsentDialog() == kIdCancel) {
            g_exitCode = 1;
            return;
        }
        const int result = dialogs.RunMainDialog();
        if (result == kDialogNotShown) {
            // Nothing was updated, whatever the code says.
            g_exitCode = 1;
            return;
        }
        if (result == kIdBack)
            continue;
        if (result == kIdOk)
            RestartWindows(calls);
        return;
    }
}

void CUpdaterAppCore::RestartWindows(CRestartCalls& calls)
{
    void* token = nullptr;
    if (!calls.OpenProcessToken(kRestartTokenAccess, token)) {
        // Without a token the next step fails as well and says so.
        token = nullptr;
        m_pPlatform->ShowMessage(kTokenFailed, kRestartBoxType);
    }
    CPrivilegeId shutdown;
    calls.LookupPrivilegeValueA(kShutdownPrivilegeName, shutdown);
    // Its result does not tell whether the privilege was enabled: a call
    // that succeeds without it reports ERROR_NOT_ALL_ASSIGNED.
    calls.AdjustTokenPrivileges(token, shutdown, kPrivilegeEnabled);
    if (calls.GetLastError() != 0)
        m_pPlatform->ShowMessage(kPrivilegeFailed, kRestartBoxType);
    if (!calls.ExitWindowsEx(kRestartFlags, 0))
        m_pPlatform->ShowMessage(kRestartRefused, kRestartBoxType);
}

int CUpdaterAppCore::RunExit()
{
    delete g_pCommand;
    g_pCommand = nullptr;
    if (m_hInstanceMutex != nullptr && m_pPlatform != nullptr)
        m_pPlatform->ReleaseInstanceMutex(m_hInstanceMutex);
    return g_exitCode;
}

BOOL CUpdaterAppCore::SplitModulePath()
{
    CString path;
    if (m_pPlatform == nullptr || !m_pPlatform->ReadModulePath(path))
        return FALSE;
    const CPathParts parts = SplitPath(path);
    if (!Fits(path, kModulePathSize) || !Fits(parts.m_strDrive, kModuleDriveSize) ||
        !Fits(parts.m_strDir, kModulePartSize) || !Fits(parts.m_strName, kModulePartSize) ||
        !Fits(parts.m_strExt, kModulePartSize))
        return FALSE;
    Store(m_szModulePath, path);
    Store(m_szModuleDrive, parts.m_strDrive);
    Store(m_szModuleDir, parts.m_strDir);
    Store(m_szModuleName, parts.m_strName);
    Store(m_szModuleExt, parts.m_strExt);
    return TRUE;
}

BOOL CUpdaterAppCore::LoadLanguageResources()
{
    if (m_pPlatform == nullptr)
        return FALSE;
    const CString language = m_pPlatform->ReadSystemLanguage();
    const char* format = LanguageModuleFormat(ParseLanguageNumber(language));
    if (format == nullptr)
        return TRUE;
    CString path;
    if (!MakeLanguageModulePath(m_szModuleDrive, m_szModuleDir, m_szModuleName, format, path))
        return FALSE;
    return m_pPlatform->LoadResourceModule(path);
}

int CUpdaterAppCore::ScanDrives()
{
    if (g_pCommand == nullptr || m_pEntryList == nullptr) {
        m_drives.clear();
        return 0;
    }
    return ::ScanDrives(*g_pCommand, *m_pEntryList, m_drives);
}

CDriveInfo CUpdaterAppCore::GetDrive(int index) const
{
    if (index < 0 || index >= GetDriveCount())
        return CDriveInfo();
    return m_drives[static_cast<size_t>(index)];
}
