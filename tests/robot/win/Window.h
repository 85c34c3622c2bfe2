// Finding windows of other processes (or of other threads of this one),
// reading them, and pressing their buttons. Every wait is bounded; texts
// are read with the W functions through SendMessageTimeoutW, since the A
// forms come back as UTF-16 across processes under Wine.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace robot {

// How long a wait lasts unless a test says otherwise, and how long a
// message to a window of another process may take.
constexpr DWORD kDefaultWait = 10000;
constexpr DWORD kMessageWait = 2000;

// Which top-level windows a search takes: those of a process or of a
// thread (whichever is not 0), visible ones only, with this class and this
// caption when given (exact, case-sensitive).
struct CWindowQuery {
    DWORD processId = 0;
    DWORD threadId = 0;
    const wchar_t* className = nullptr;
    const wchar_t* caption = nullptr;
};

// The visible top-level windows that match, in z-order.
std::vector<HWND> ListWindows(const CWindowQuery& query);
// The first match, polled until it appears; null after timeout ms.
HWND WaitForWindow(const CWindowQuery& query, DWORD timeout = kDefaultWait);
// True once the window is gone or hidden; false after timeout ms.
bool WaitForWindowGone(HWND window, DWORD timeout = kDefaultWait);

// The direct children of a window, in z-order.
std::vector<HWND> ListChildren(HWND window);

std::wstring ReadText(HWND window);       // empty when it does not answer in time
std::wstring ReadClassName(HWND window);
DWORD ReadStyle(HWND window);
DWORD ReadProcessId(HWND window);
RECT ReadScreenRect(HWND window);

// Presses a button without waiting for what the press does: WM_COMMAND with
// BN_CLICKED posted to the dialog, or BM_CLICK posted to the button. A
// press that opens a modal box must be posted, or the robot would wait for
// the box it is meant to close.
bool PostCommand(HWND dialog, int id);
bool PostClick(HWND button);

}  // namespace robot
