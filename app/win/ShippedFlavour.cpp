// The shipped program asks the operating system for everything: the drives
// through SCSI pass-through ("SPTI"), the restart through ExitWindowsEx.
#include "app/win/Flavour.h"
#include "app/win/RestartCalls.h"
#include "app/win/UpdaterApp.h"
#include "app/win/Win32StartupPlatform.h"

CStartupPlatform& GetStartupPlatform()
{
    static CWin32StartupPlatform platform(theApp, GetRestartCalls());
    return platform;
}

CRestartCalls& GetRestartCalls()
{
    static CWin32RestartCalls calls;
    return calls;
}
