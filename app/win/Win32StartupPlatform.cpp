#include "app/win/Win32StartupPlatform.h"

#include <windows.h>

#include "app/win/OsVersion.h"
#include "app/win/SequenceDialogs.h"
#include "framework/win/MessageBox.h"
#include "framework/win/Resources.h"
#include "framework/win/WinApp.h"

static_assert(kRefusalBoxType == (MB_ICONERROR | MB_OK), "the refusal box");
static_assert(kPlatformWin32Nt == VER_PLATFORM_WIN32_NT, "the NT family");

COsVersionFields CWin32StartupPlatform::ReadVersion()
{
    return COsVersion().GetFields();
}

void CWin32StartupPlatform::Enable3dControls()
{
    if (CWinApp* app = AfxGetApp())
        app->Enable3dControlsStatic();
}

BOOL CWin32StartupPlatform::ReadModulePath(CString& path)
{
    char buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A path that fills the buffer was cut short (and Windows XP leaves it
    // unterminated): its folder would be another one.
    if (length == 0 || length >= MAX_PATH)
        return FALSE;
    path = CString(buffer, static_cast<int>(length));
    return TRUE;
}

CString CWin32StartupPlatform::ReadSystemLanguage()
{
    char text[5] = {};
    if (GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_ILANGUAGE, text, sizeof text) == 0)
        return CString();
    return CString(text);
}

BOOL CWin32StartupPlatform::LoadResourceModule(const CString& path)
{
    // A module that cannot be loaded is no failure: no system box about it.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA(path);
    SetErrorMode(oldMode);
    if (module == nullptr)
        return FALSE;
    // It stays loaded until the process ends.
    AfxSetResourceHandle(module);
    return TRUE;
}

const ENTRY_ROW* CWin32StartupPlatform::GetEntryTable()
{
    return g_entryTable;
}

CString CWin32StartupPlatform::LoadText(unsigned id)
{
    return AfxLoadString(id);
}

int CWin32StartupPlatform::ShowMessage(const CString& text, unsigned type)
{
    return AfxMessageBox(text, type);
}

BOOL CWin32StartupPlatform::IsAdministrator()
{
    return COsVersion::IsAdministrator();
}

void* CWin32StartupPlatform::CreateInstanceMutex(const char* name, BOOL& alreadyExists)
{
    SetLastError(ERROR_SUCCESS);
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name);
    alreadyExists = GetLastError() == ERROR_ALREADY_EXISTS;
    return mutex;
}

void CWin32StartupPlatform::ReleaseInstanceMutex(void* mutex)
{
    ReleaseMutex(mutex);
}

CCdCommand* CWin32StartupPlatform::CreateCommandDevice()
{
    return new CCdCommand(CString("SPTI"));
}

void CWin32StartupPlatform::RunAfterChecks()
{
    CWin32SequenceDialogs dialogs(m_app);
    m_app.RunDialogSequence(dialogs, m_restartCalls);
}
