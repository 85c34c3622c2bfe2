/*
 * Finds top-level windows by enumeration, reads their text, class, style, rectangle and system
 * menu, and drives them with posted messages or synthesized key input. The waiting functions
 * repeat a full search or a state check, sleeping kPollInterval between rounds, until it succeeds
 * or the timeout passes. Handles are not cached between calls, so a returned one goes stale when
 * its window is destroyed.
 */
#include "robot/win/Window.h"

#include <iterator>

namespace robot {

namespace {

constexpr DWORD kPollInterval = 10;

struct CEnumState {
    const CWindowQuery* query;
    std::vector<HWND>* found;
};

// Rejected windows return TRUE as well, because FALSE would end the enumeration and lose the
// matches that come later.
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
    // Tested last because ReadText sends messages to the window and can wait up to kMessageWait
    // for each. A window that does not answer reads as empty text, so it fails a non-empty
    // caption.
    if (query.caption != nullptr && ReadText(window) != query.caption)
        return TRUE;
    state.found->push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param)
{
    auto& found = *reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(param);
    // EnumChildWindows also visits grandchildren and deeper, so comparing the parent keeps only
    // direct children.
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

HWND WaitForWindow(const CWindowQuery& query, DWORD timeout)
{
    const DWORD start = GetTickCount();
    for (;;) {
        const std::vector<HWND> found = ListWindows(query);
        if (!found.empty())
            return found.front();
        // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x00000010 it gives 32 ms. The check follows the search, so a timeout of 0 still looks
        // once.
        if (GetTickCount() - start >= timeout)
            return nullptr;
        Sleep(kPollInterval);
    }
}

bool WaitForWindowGone(HWND window, DWORD timeout)
{
    const DWORD start = GetTickCount();
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (GetTickCount() - start >= timeout)
            return false;
        Sleep(kPollInterval);
    }
    return true;
}

HWND WaitForThreadDialog(DWORD threadId, const wchar_t* caption, DWORD timeout)
{
    CWindowQuery query;
    query.threadId = threadId;
    query.className = L"#32770";
    query.caption = caption;
    return WaitForWindow(query, timeout);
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
    // WM_GETTEXT takes a size that includes the terminator, hence the extra character: a
    // 5-character caption gets a buffer of 6, and the resize below leaves 5.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                             SMTO_ABORTIFHUNG, kMessageWait, &copied))
        return std::wstring();
    // The text may change between the two messages, so the copied count sets the final length; a
    // count that fills the buffer is held to one less.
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
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

std::vector<CMenuItem> ReadSystemMenu(HWND window)
{
    std::vector<CMenuItem> items;
    // FALSE asks for the window's current menu; TRUE would reset it to the default.
    HMENU menu = GetSystemMenu(window, FALSE);
    const int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        // Filled anew for each item, because GetMenuItemInfoW overwrites cch with the length of
        // the text.
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 256;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info))
            continue;
        CMenuItem item;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        if (!item.separator) {
            item.id = info.wID;
            item.text = text;
        }
        items.push_back(item);
    }
    return items;
}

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

bool PressKeys(HWND window, std::initializer_list<WORD> keys)
{
    HWND top = GetAncestor(window, GA_ROOT);
    if (top == nullptr)
        return false;
    SetForegroundWindow(top);
    const DWORD start = GetTickCount();
    // The result of SetForegroundWindow is not relied on: no key is sent until the window is seen
    // in front.
    while (GetForegroundWindow() != top) {
        if (GetTickCount() - start >= kMessageWait)
            return false;
        Sleep(kPollInterval);
    }
    std::vector<INPUT> inputs;
    auto add = [&inputs](WORD key, DWORD flags) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (WORD key : keys)
        add(key, 0);
    // Two keys thus make four entries: down, down, up, up, with the first key released last.
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        add(*key, KEYEVENTF_KEYUP);
    // One call: no other input comes between the presses and the releases.
    const UINT count = static_cast<UINT>(inputs.size());
    return SendInput(count, inputs.data(), sizeof(INPUT)) == count;
}

}  // namespace robot
