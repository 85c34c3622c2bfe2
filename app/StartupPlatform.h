// What start-up needs of the system and the framework, one operation for
// each thing it asks. The Win32 implementation (app/win/) makes the calls;
// tests give a fake one, so that every order of the checks runs natively.
#pragma once

#include "app/WindowsVersion.h"
#include "catalogue/Entry.h"
#include "device/CdCommand.h"
#include "framework/CString.h"
#include "framework/MessageBoxType.h"
#include "framework/Types.h"

// The box of every refusal: the error icon and an OK button.
constexpr unsigned kRefusalBoxType = kBoxIconError | kBoxOk;

class CStartupPlatform {
public:
    virtual ~CStartupPlatform() {}

    // Before anything else is loaded: DLLs that the process loads by name
    // come from the system folder only, where the system can say so, and
    // else at least not from the current folder; on systems that know
    // neither, nothing changes.
    virtual void LimitDllSearch() = 0;
    // No ghost window replaces a dialog whose thread is busy (a download
    // runs on it): nobody is offered to end the program meanwhile. Nothing
    // on systems without ghosting.
    virtual void DisableWindowsGhosting() = 0;
    // The Windows version (GetVersionExA); m_bValid FALSE when unreadable.
    virtual COsVersionFields ReadVersion() = 0;
    // The framework's three-dimensional control look.
    virtual void Enable3dControls() = 0;
    // The program file's full path (GetModuleFileNameA); FALSE when it
    // cannot be read whole.
    virtual BOOL ReadModulePath(CString& path) = 0;
    // LOCALE_ILANGUAGE of the system default locale: four hexadecimal
    // digits, empty when it cannot be read.
    virtual CString ReadSystemLanguage() = 0;
    // Loads the module at that full path as data, its code never run, and
    // makes it the first source of every later resource (what it lacks
    // comes from the program); FALSE, the resources unchanged, when it
    // cannot be loaded.
    virtual BOOL LoadResourceModule(const CString& path) = 0;
    // The table the entry list is built from.
    virtual const ENTRY_ROW* GetEntryTable() = 0;
    // The string of that id from the current resource module.
    virtual CString LoadText(unsigned id) = 0;
    // A modal message box (AfxMessageBox) of type (kBox* values); the
    // button pressed (kId* values).
    virtual int ShowMessage(const CString& text, unsigned type) = 0;
    // Whether the user of the calling thread is a member of the local
    // Administrators group.
    virtual BOOL IsAdministrator() = 0;
    // CreateMutexA with no security attributes, initial ownership asked
    // for, and this name; the handle, null when none was made.
    // alreadyExists: GetLastError reported ERROR_ALREADY_EXISTS.
    virtual void* CreateInstanceMutex(const char* name, BOOL& alreadyExists) = 0;
    virtual void ReleaseInstanceMutex(void* mutex) = 0;
    // The one command device, on the transport named "SPTI".
    virtual CCdCommand* CreateCommandDevice() = 0;
    // What follows the checks: the dialog sequence.
    virtual void RunAfterChecks() = 0;
};
