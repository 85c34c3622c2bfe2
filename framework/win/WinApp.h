// The application object: the program derives one class from CWinApp and
// defines exactly one static instance of it. The framework's WinMain
// (AppMain.cpp) runs it: InitInstance, then ExitInstance, whose result is
// the process exit code.
#pragma once

#include <windows.h>

#include "framework/CString.h"

class CWinApp {
public:
    // appName is the application title; null makes it the program file's
    // base name. Registers the object as the program's application.
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();

    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up. This framework runs no message loop of its own: whatever
    // InitInstance returns, ExitInstance follows. The default returns TRUE.
    virtual BOOL InitInstance();
    // The end; its result becomes the process exit code. The default returns 0.
    virtual int ExitInstance();

    // The three-dimensional control look is the system's own on every
    // Windows the program runs on, so there is nothing to switch on.
    BOOL Enable3dControlsStatic() { return TRUE; }

    // Set by WinMain before InitInstance.
    HINSTANCE m_hInstance = nullptr;
    // The application title, the caption of every message box.
    const char* m_pszAppName = nullptr;

private:
    friend int AfxWinMain(HINSTANCE instance);
    CString m_strAppName;
};

// The program's application object; null before it is constructed.
CWinApp* AfxGetApp();

// The application title, or the program file's base name when there is no
// application object.
CString AfxGetAppName();

// Runs the application object: title, common controls, InitInstance,
// ExitInstance. Returns the exit code; 1 when an exception escapes
// InitInstance or ExitInstance, or when there is no application object.
int AfxWinMain(HINSTANCE instance);
