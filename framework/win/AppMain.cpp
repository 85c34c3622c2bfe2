// The framework's entry point and the application pointer it runs.
//
// They share this file on purpose: the C runtime asks for WinMain only
// after the program's libraries have been searched, so a WinMain alone in
// a library would never be linked. Every application object's constructor
// refers to AfxSetApp, which brings WinMain with it.
#include <windows.h>
#include <commctrl.h>

#include "framework/SplitPath.h"
#include "framework/win/WinApp.h"

namespace {

CWinApp* g_pApp = nullptr;

CString ModuleBaseName()
{
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return SplitPath(path).m_strName;
}

}  // namespace

void AfxSetApp(CWinApp* app)
{
    g_pApp = app;
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CString AfxGetAppName()
{
    if (g_pApp != nullptr && g_pApp->m_pszAppName != nullptr)
        return CString(g_pApp->m_pszAppName);
    return ModuleBaseName();
}

int AfxWinMain(HINSTANCE instance)
{
    CWinApp* app = g_pApp;
    if (app == nullptr)
        return 1;
    app->m_hInstance = instance;
    if (app->m_pszAppName == nullptr) {
        app->m_strAppName = ModuleBaseName();
        app->m_pszAppName = app->m_strAppName.GetString();
    }
    // The manifest maps the standard controls to version 6 of the common
    // controls, which must be loaded before the first window is made.
    InitCommonControls();
    // Nothing may unwind into the C runtime: an escaped exception ends the
    // program as a failure, never with a successful exit code.
    try {
        app->InitInstance();
    } catch (...) {
        try {
            app->ExitInstance();
        } catch (...) {
        }
        return 1;
    }
    try {
        return app->ExitInstance();
    } catch (...) {
        return 1;
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return AfxWinMain(instance);
}
