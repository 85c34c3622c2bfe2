// A program started by a test, with its exit code read through a bounded
// wait. A process still running when its object goes away is dismissed:
// its dialogs and boxes are answered, and if it still does not end it is
// terminated, so a test fails but never hangs.
//
// Wine takes a process's locale from the Unix environment of the process
// that starts it, not from the environment block: a launched program has
// the locale (and the code page) of the test that starts it. To run a
// program under another system locale, start the test with LC_ALL set.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "robot/win/Window.h"

namespace robot {

struct CLaunch {
    std::wstring program;      // path of the executable
    std::wstring arguments;    // appended to the quoted program path
    std::wstring currentDir;   // empty: the test's own
    // Added to the test's environment, replacing variables of the same
    // name. Variables named ZVP_TEST_* are never passed on from the test,
    // only from here, so a program sees exactly the seams a test sets.
    std::vector<std::pair<std::wstring, std::wstring>> environment;
    // Given, the program's standard output and error (inheritable handles,
    // which the program then inherits with the test's other inheritable
    // ones) and no standard input; null, its own.
    HANDLE standardOutput = nullptr;
    HANDLE standardError = nullptr;
};

class CProcess {
public:
    CProcess() = default;
    ~CProcess();
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    // Starts the program; false (with Error() saying why) when it cannot.
    bool Start(const CLaunch& launch);

    DWORD GetId() const { return m_processId; }
    HANDLE GetHandle() const { return m_process; }
    const std::string& Error() const { return m_error; }
    bool IsRunning() const;

    // True with the exit code once the process has ended; false after
    // timeout ms, the process still running.
    bool WaitForExit(DWORD& exitCode, DWORD timeout = kDefaultWait);

    // Answers every dialog and box of the process (IDCANCEL, then IDOK,
    // then WM_CLOSE), waits a little, then terminates it. True when it ended
    // by itself.
    bool Dismiss();

    // Its visible top-level windows.
    std::vector<HWND> Windows() const;

private:
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
    std::string m_error;
};

}  // namespace robot
