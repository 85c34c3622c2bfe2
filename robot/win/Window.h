// Finding windows of other processes (or of other threads of this one),
// reading them, and pressing their buttons and keys. Every wait is bounded;
// texts are read with the W functions through SendMessageTimeoutW, since
// the A forms come back as UTF-16 across processes under Wine.
#pragma once

#include <windows.h>

#include <initializer_list>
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
// A dialog (class #32770) of one thread of this process, with this caption
// when given; null after timeout ms.
HWND WaitForThreadDialog(DWORD threadId, const wchar_t* caption = nullptr,
                         DWORD timeout = kDefaultWait);

// The direct children of a window, in z-order.
std::vector<HWND> ListChildren(HWND window);

std::wstring ReadText(HWND window);       // empty when it does not answer in time
std::wstring ReadClassName(HWND window);
DWORD ReadStyle(HWND window);
DWORD ReadProcessId(HWND window);
RECT ReadScreenRect(HWND window);

// One item of a menu; a separator has id 0 and no text.
struct CMenuItem {
    UINT id = 0;
    std::wstring text;
    bool separator = false;

    bool operator==(const CMenuItem& other) const
    {
        return id == other.id && text == other.text && separator == other.separator;
    }
};

// The items of a window's system menu, top to bottom; none when it has no
// system menu. For windows of this process only: under Wine a menu belongs
// to its process.
std::vector<CMenuItem> ReadSystemMenu(HWND window);

// Presses a button without waiting for what the press does: WM_COMMAND with
// BN_CLICKED posted to the dialog, or BM_CLICK posted to the button. A
// press that opens a modal box must be posted, or the robot would wait for
// the box it is meant to close.
bool PostCommand(HWND dialog, int id);
bool PostClick(HWND button);

// Presses keys as a user does, through the system's keyboard input: held
// down in the order given, then released in reverse (Alt+F4 is {VK_MENU,
// VK_F4}). They reach the focused control of the foreground window, so the
// window's top-level window is made the foreground window first; false,
// with nothing pressed, when it does not become it. The keys are queued:
// what they do happens once the window's thread has read them.
bool PressKeys(HWND window, std::initializer_list<WORD> keys);

}  // namespace robot
