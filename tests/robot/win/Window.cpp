/*
 * Finds, reads and presses windows from outside, also those of other processes. ListWindows
 * filters the top-level windows by a query, and WaitForWindow repeats it until one matches or time
 * is up. Texts are read with a time limit and presses are posted, so that a window that does not
 * answer cannot hang the caller.
 */
#include "tests/robot/win/Window.h"

namespace robot {

namespace {

constexpr DWORD kPollInterval = 10;

// Carries the query and the result list through the LPARAM; it lives on the stack of ListWindows,
// which outlasts the enumeration.
struct CEnumState {
    const CWindowQuery* query;
    std::vector<HWND>* found;
};

// A field of the query that is 0 or null matches every window. TRUE is returned even for a
// mismatch, since FALSE would end the enumeration.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param)
{
    const CEnumState& state = *reinterpret_cast<CEnumState*>(param);
    const CWindowQuery& query = *state.query;
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    if (query.processId != 0 && processId != query.processId)
        return TRUE;
    if (query.threadId != 0 && threadId != query.threadId)
        return TRUE;
    if (!IsWindowVisible(window))
        return TRUE;
    if (query.className != nullptr && ReadClassName(window) != query.className)
        return TRUE;
    // Checked last, as reading the caption sends messages to the window and may wait for it.
    if (query.caption != nullptr && ReadText(window) != query.caption)
        return TRUE;
    state.found->push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param)
{
    auto& found = *reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(param);
    // EnumChildWindows also visits children of children; only direct ones are kept.
    if (GetParent(window) == found.first)
        found.second->push_back(window);
    return TRUE;
}

}  // namespace

std::vector<HWND> ListWindows(const CWindowQuery& query)
{
    std::vector<HWND> found;
    CEnumState state{&query, &found};
    if (query.threadId != 0)
        EnumThreadWindows(query.threadId, CollectTopLevel, reinterpret_cast<LPARAM>(&state));
    else
        EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&state));
    return found;
}

// Looks before it checks the time, so a timeout of 0 still makes one try.
HWND WaitForWindow(const CWindowQuery& query, DWORD timeout)
{
    const DWORD start = GetTickCount();
    for (;;) {
        const std::vector<HWND> found = ListWindows(query);
        if (!found.empty())
            return found.front();
        if (GetTickCount() - start >= timeout)
            return nullptr;
        Sleep(kPollInterval);
    }
}

bool WaitForWindowGone(HWND window, DWORD timeout)
{
    const DWORD start = GetTickCount();
    // A hidden window counts as gone, even if it still exists.
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (GetTickCount() - start >= timeout)
            return false;
        Sleep(kPollInterval);
    }
    return true;
}

std::vector<HWND> ListChildren(HWND window)
{
    std::vector<HWND> found;
    std::pair<HWND, std::vector<HWND>*> state(window, &found);
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&state));
    return found;
}

std::wstring ReadText(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageWait,
                             &length))
        return std::wstring();
    // One more for the terminating null, which WM_GETTEXT counts in the buffer size but not in its
    // result: "Yes" needs 4 and returns 3.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                             SMTO_ABORTIFHUNG, kMessageWait, &copied))
        return std::wstring();
    text.resize(copied < text.size() ? copied : text.size() - 1);
    return text;
}

std::wstring ReadClassName(HWND window)
{
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

DWORD ReadStyle(HWND window)
{
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}

DWORD ReadProcessId(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

RECT ReadScreenRect(HWND window)
{
    // Stays all zero if the window is gone, and CaptureScreen refuses such an empty rectangle.
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// Returns before the dialog acts, so a command that opens a modal box does not block the caller.
// True means only that the message was posted.
bool PostCommand(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button)) != FALSE;
}

bool PostClick(HWND button)
{
    return PostMessageW(button, BM_CLICK, 0, 0) != FALSE;
}

}  // namespace robot
