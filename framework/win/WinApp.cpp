/*
 * Ties the application object to the global pointer: the constructor registers it, and the
 * destructor clears the pointer only while it still names this object.
 */
#include "framework/win/WinApp.h"

// The application pointer lives with WinMain (AppMain.cpp).
void AfxSetApp(CWinApp* app);

CWinApp::CWinApp(const char* appName) : m_strAppName(appName)
{
    if (appName != nullptr)
        m_pszAppName = m_strAppName.GetString();
    AfxSetApp(this);
}

CWinApp::~CWinApp()
{
    if (AfxGetApp() == this)
        AfxSetApp(nullptr);
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}
