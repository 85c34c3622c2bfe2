// The shipped program asks the operating system for everything.
#include "app/win/Flavour.h"
#include "app/win/Win32StartupPlatform.h"

CStartupPlatform& GetStartupPlatform()
{
    static CWin32StartupPlatform platform;
    return platform;
}
