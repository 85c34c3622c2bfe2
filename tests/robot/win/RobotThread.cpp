#include "tests/robot/win/RobotThread.h"

#include <gtest/gtest.h>

#include "robot/win/Window.h"

namespace robot {

namespace {

// A script's waits are bounded by kDefaultWait each; a few of them in a row
// are the most any script here takes.
constexpr DWORD kScriptBound = 6 * kDefaultWait;
constexpr DWORD kDismissWait = 1000;
// How long a window takes to close once the script has pressed what closes it.
constexpr DWORD kClosingWait = kMessageWait;
constexpr int kDismissAttempts = 6;

struct CRobotRun {
    const std::function<void(DWORD)>* script;
    DWORD shownBy;
    HANDLE shown;  // set once show() has returned
};

// IDCANCEL to every window the test's thread still shows, then WM_CLOSE,
// by turns, until show() has returned.
void DismissLeftovers(const CRobotRun& run)
{
    CWindowQuery query;
    query.threadId = run.shownBy;
    for (int attempt = 0; attempt < kDismissAttempts; ++attempt) {
        for (HWND window : ListWindows(query)) {
            if (attempt % 2 == 0)
                PostCommand(window, IDCANCEL);
            else
                PostMessageW(window, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(run.shown, kDismissWait) == WAIT_OBJECT_0)
            return;
    }
}

DWORD WINAPI RobotMain(void* param)
{
    const CRobotRun& run = *static_cast<const CRobotRun*>(param);
    try {
        (*run.script)(run.shownBy);
    } catch (...) {
        ADD_FAILURE() << "the robot's script threw";
    }
    // A script that passed has closed its windows: show() returns at once.
    const DWORD grace = testing::Test::HasFailure() ? 0 : kClosingWait;
    if (WaitForSingleObject(run.shown, grace) != WAIT_OBJECT_0) {
        if (grace != 0)
            ADD_FAILURE() << "the robot's script left windows open";
        DismissLeftovers(run);
    }
    return 0;
}

}  // namespace

INT_PTR ShowWithRobot(const std::function<INT_PTR()>& show,
                      const std::function<void(DWORD shownBy)>& script)
{
    CRobotRun run{&script, GetCurrentThreadId(), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE robot = run.shown != nullptr ? CreateThread(nullptr, 0, RobotMain, &run, 0, nullptr)
                                        : nullptr;
    if (robot == nullptr) {
        // Without the robot nothing would close what show() opens.
        ADD_FAILURE() << "no robot thread: error " << GetLastError();
        if (run.shown != nullptr)
            CloseHandle(run.shown);
        return -1;
    }
    const INT_PTR result = show();
    SetEvent(run.shown);
    if (WaitForSingleObject(robot, kScriptBound) != WAIT_OBJECT_0) {
        // It would go on using run, which lives on this stack.
        ADD_FAILURE() << "the robot's script did not end";
        TerminateThread(robot, 1);
        WaitForSingleObject(robot, kDismissWait);
    }
    CloseHandle(robot);
    CloseHandle(run.shown);
    return result;
}

}  // namespace robot
