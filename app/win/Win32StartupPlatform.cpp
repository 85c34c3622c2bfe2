#include "app/win/Win32StartupPlatform.h"

#include <windows.h>

#include "app/win/ModuleAsData.h"
#include "app/win/OsVersion.h"
#include "app/win/SequenceDialogs.h"
#include "framework/win/MessageBox.h"
#include "framework/win/Resources.h"
#include "framework/win/WinApp.h"

static_assert(kRefusalBoxType == (MB_ICONERROR | MB_OK), "the refusal box");
static_assert(kPlatformWin32Nt == VER_PLATFORM_WIN32_NT, "the NT family");

namespace {

// Looked up at run time: Windows 2000 and XP lack some, and the program's
// imports must stay what those systems have.
template <typename Function>
Function SystemFunction(const char* module, const char* name)
{
    HMODULE loaded = GetModuleHandleA(module);
    if (loaded == nullptr)
        return nullptr;
    // Through the generic function type, which converts to any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(loaded, name)));
}

}  // namespace

void CWin32StartupPlatform::LimitDllSearch()
{
    // Windows 8, and Vista and 7 with KB2533623: the system folder alone.
    typedef BOOL(WINAPI * SetDefaultDllDirectoriesCall)(DWORD);
    const auto setDefault =
        SystemFunction<SetDefaultDllDirectoriesCall>("kernel32.dll", "SetDefaultDllDirectories");
    if (setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    // XP SP1 and later: at least not the current folder.
    typedef BOOL(WINAPI * SetDllDirectoryCall)(LPCSTR);
    const auto setDirectory = SystemFunction<SetDllDirectoryCall>("kernel32.dll", "SetDllDirectoryA");
    if (setDirectory != nullptr)
        setDirectory("");
}

void CWin32StartupPlatform::DisableWindowsGhosting()
{
    typedef void(WINAPI * DisableGhostingCall)();
    const auto disable =
        SystemFunction<DisableGhostingCall>("user32.dll", "DisableProcessWindowsGhosting");
    if (disable != nullptr)
        disable();
}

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
    // As data: the module's code never runs in this elevated process.
    HMODULE module = LoadModuleAsData(path);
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
