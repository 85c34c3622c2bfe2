// A platform for start-up that records every operation, in order, and
// answers as a test sets it up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/StartupPlatform.h"
#include "device/NullTransport.h"

// Stands in for the platform while start-up runs, without touching the system. A test sets the
// answer fields first, then runs start-up; each operation appends its line to one shared event
// list before it answers, so that list gives the exact order of calls. Two operations affect what
// follows: a module that loads changes the texts loaded after it, and the step after the checks
// hands control to a function the test supplies. Message texts are also kept apart with their
// types, so tests can compare them without searching the events.
struct CFakeStartupPlatform : CStartupPlatform {
    // Answers.
    COsVersionFields version = {TRUE, kPlatformWin32Nt, 5, 1};
    BOOL modulePathReadable = TRUE;
    std::string modulePath = "C:\\Program Files\\Zvp\\ZvpUpdater.exe";
    std::string systemLanguage = "0409";
    BOOL moduleLoads = TRUE;
    const ENTRY_ROW* entryTable = g_entryTable;
    BOOL administrator = TRUE;
    // Only compared, never dereferenced; a test may set it to null to play a failed creation.
    void* mutexHandle = reinterpret_cast<void*>(0x1234);
    BOOL mutexExisted = FALSE;
    std::string moduleMarker;  // set by a module that loaded: texts then come from it
    std::function<void()> afterChecks;  // what RunAfterChecks runs, if anything

    // What happened, one line per operation.
    std::vector<std::string> events;
    struct Box {
        std::string text;
        unsigned type;
    };
    std::vector<Box> boxes;

    void LimitDllSearch() override { events.push_back("LimitDllSearch"); }
    void DisableWindowsGhosting() override { events.push_back("DisableWindowsGhosting"); }
    COsVersionFields ReadVersion() override
    {
        events.push_back("ReadVersion");
        return version;
    }
    void Enable3dControls() override { events.push_back("Enable3dControls"); }
    BOOL ReadModulePath(CString& path) override
    {
        events.push_back("ReadModulePath");
        // When the path is unreadable the caller's string is left untouched, so only the result
        // tells of the failure.
        if (modulePathReadable)
            path = modulePath.c_str();
        return modulePathReadable;
    }
    CString ReadSystemLanguage() override
    {
        events.push_back("ReadSystemLanguage");
        return CString(systemLanguage.c_str());
    }
    BOOL LoadResourceModule(const CString& path) override
    {
        events.push_back("LoadResourceModule " + std::string(path));
        // Set only on success: text 103 then reads "[module] string 103" instead of "string 103",
        // which shows where a text came from.
        if (moduleLoads)
            moduleMarker = "[module] ";
        return moduleLoads;
    }
    const ENTRY_ROW* GetEntryTable() override
    {
        events.push_back("GetEntryTable");
        return entryTable;
    }
    CString LoadText(unsigned id) override
    {
        events.push_back("LoadText " + std::to_string(id));
        return CString((moduleMarker + "string " + std::to_string(id)).c_str());
    }
    int ShowMessage(const CString& text, unsigned type) override
    {
        events.push_back("ShowMessage");
        boxes.push_back({std::string(text), type});
        return 1;
    }
    BOOL IsAdministrator() override
    {
        events.push_back("IsAdministrator");
        return administrator;
    }
    void* CreateInstanceMutex(const char* name, BOOL& alreadyExists) override
    {
        events.push_back("CreateInstanceMutex " + std::string(name));
        alreadyExists = mutexExisted;
        // The handle is returned also when the mutex already existed, as Windows does, so the
        // caller still has one to release.
        return mutexHandle;
    }
    void ReleaseInstanceMutex(void* mutex) override
    {
        // A handle other than the one given out gets a different line, so an exact comparison of
        // the events fails.
        events.push_back(mutex == mutexHandle ? "ReleaseInstanceMutex" : "ReleaseInstanceMutex ?");
    }
    CCdCommand* CreateCommandDevice() override
    {
        events.push_back("CreateCommandDevice");
        // A new object for each call, which the caller must delete.
        return new CCdCommand(CNullTransport::Get());
    }
    void RunAfterChecks() override
    {
        events.push_back("RunAfterChecks");
        // Calling an empty std::function would throw, and most tests leave it unset.
        if (afterChecks)
            afterChecks();
    }
};
