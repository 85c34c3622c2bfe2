// The program's application object: the framework's application class with
// start-up and the exit handler of CUpdaterAppCore, over the platform of
// the build's flavour.
#pragma once

#include "app/UpdaterAppCore.h"
#include "app/win/Flavour.h"
#include "framework/win/WinApp.h"

class CUpdaterApp : public CWinApp, public CUpdaterAppCore {
public:
    // No application name: the title is the program file's base name.
    CUpdaterApp() = default;

    // Start-up; always FALSE, so no message loop runs.
    BOOL InitInstance() override { return RunStartup(GetStartupPlatform()); }
    // Its result, g_exitCode, is the process exit code.
    int ExitInstance() override { return RunExit(); }
};

// The one application object (TheApp.cpp).
extern CUpdaterApp theApp;
