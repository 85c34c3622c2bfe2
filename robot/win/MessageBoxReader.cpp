/*
 * Finds message boxes by polling the top-level windows and reads them from outside their process.
 * WaitForBox lists the dialog-class windows of a process or thread until IsMessageBox accepts one;
 * ReadMessageBox applies the same test again before it collects texts and buttons. The icon comes
 * last, since ReadIcon has to bring the box to the top and let it finish painting before its
 * pixels can be compared with freshly drawn system icons.
 */
#include "robot/win/MessageBoxReader.h"

#include <algorithm>

#include "robot/win/Capture.h"

namespace robot {

namespace {

constexpr int kTextId = 0xFFFF;

// The query is taken by value, so the class name is added to a copy. The windows are listed at
// least once, even with a timeout of 0.
HWND WaitForBox(CWindowQuery query, DWORD timeout)
{
    query.className = L"#32770";
    const DWORD start = GetTickCount();
    for (;;) {
        for (HWND window : ListWindows(query)) {
            if (IsMessageBox(window))
                return window;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (GetTickCount() - start >= timeout)
            return nullptr;
        Sleep(10);
    }
}

// The icon drawn as a static control draws it: at the top left corner of a
// control of its own size, on the control's background.
CImage DrawSystemIcon(WORD id, int width, int height, uint32_t background)
{
    CCanvas canvas(width, height);
    canvas.Fill(background);
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size, so nothing is
    // scaled. LoadIconW returns a shared icon, which must not be destroyed.
    DrawIconEx(canvas.Dc(), 0, 0, LoadIconW(nullptr, MAKEINTRESOURCEW(id)), 0, 0, 0, nullptr,
               DI_NORMAL);
    return canvas.Read();
}

SystemIcon ReadIcon(HWND box)
{
    HWND iconControl = nullptr;
    for (HWND child : ListChildren(box)) {
        // The static types are numbers in the low bits of the style, not flags, so they are masked
        // out and compared whole.
        if (ReadClassName(child) == L"Static" && (ReadStyle(child) & SS_TYPEMASK) == SS_ICON &&
            IsWindowVisible(child))
            iconControl = child;
    }
    // A box without an icon may keep an empty icon control.
    DWORD_PTR shownIcon = 0;
    // Only an answer of 0 means there is no icon. When the message fails or times out, the pixels
    // decide.
    if (iconControl == nullptr ||
        (SendMessageTimeoutW(iconControl, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kMessageWait,
                             &shownIcon) &&
         shownIcon == 0))
        return SystemIcon::None;

    CImage settledBox;
    // Called for its effect: it raises the box and waits for the painting to end, so that the
    // screen holds the icon when CaptureScreen reads it. The image is not used, and a box that
    // never settles is still compared as it stands.
    CaptureWindow(box, settledBox);
    CImage shown;
    if (!CaptureScreen(ReadScreenRect(iconControl), shown) || shown.pixels.empty())
        return SystemIcon::Other;
    // The corners of every system icon are transparent.
    const uint32_t background = shown.At(0, 0);
    const struct {
        WORD id;
        SystemIcon icon;
    } kIcons[] = {{32513, SystemIcon::Error},  // IDI_HAND
                  {32514, SystemIcon::Question},
                  {32515, SystemIcon::Warning},  // IDI_EXCLAMATION
                  {32516, SystemIcon::Information}};  // IDI_ASTERISK
    for (const auto& candidate : kIcons) {
        // Both images have the same size, so comparing the pixel arrays is enough. The match is
        // exact: one differing pixel rules a candidate out, and with no match the icon is Other.
        if (DrawSystemIcon(candidate.id, shown.width, shown.height, background).pixels ==
            shown.pixels)
            return candidate.icon;
    }
    return SystemIcon::Other;
}

}  // namespace

bool IsMessageBox(HWND window)
{
    if (ReadClassName(window) != L"#32770" || GetDlgItem(window, kTextId) == nullptr)
        return false;
    // A dialog's own statics often carry the id 0xFFFF too (controls its
    // code never addresses), but a dialog holds other controls beside them.
    for (HWND child : ListChildren(window)) {
        const std::wstring kind = ReadClassName(child);
        if (kind != L"Static" && kind != L"Button")
            return false;
    }
    return true;
}

const char* SystemIconName(SystemIcon icon)
{
    switch (icon) {
    case SystemIcon::None: return "none";
    case SystemIcon::Error: return "error";
    case SystemIcon::Question: return "question";
    case SystemIcon::Warning: return "warning";
    case SystemIcon::Information: return "information";
    case SystemIcon::Other: return "other";
    }
    // Reached only by a value outside the enumeration. Without a default case the compiler can
    // warn when a new icon has no name here.
    return "?";
}

std::vector<int> CMessageBoxInfo::ButtonIds() const
{
    std::vector<int> ids;
    for (const CMessageBoxButton& button : buttons)
        ids.push_back(button.id);
    return ids;
}

HWND WaitForMessageBox(DWORD processId, DWORD timeout)
{
    CWindowQuery query;
    query.processId = processId;
    return WaitForBox(query, timeout);
}

HWND WaitForThreadMessageBox(DWORD threadId, DWORD timeout)
{
    CWindowQuery query;
    query.threadId = threadId;
    return WaitForBox(query, timeout);
}

bool ReadMessageBox(HWND box, CMessageBoxInfo& info)
{
    if (!IsMessageBox(box))
        return false;
    // Drops what an earlier read left, above all its buttons. When the window is not a message
    // box, info stays untouched.
    info = CMessageBoxInfo();
    info.window = box;
    info.caption = ReadText(box);
    info.text = ReadText(GetDlgItem(box, kTextId));
    for (HWND child : ListChildren(box)) {
        if (ReadClassName(child) == L"Button" && IsWindowVisible(child))
            info.buttons.push_back({GetDlgCtrlID(child), ReadText(child), child});
    }
    // The order of the child windows need not be their order on screen, so the left edges decide.
    std::sort(info.buttons.begin(), info.buttons.end(),
              [](const CMessageBoxButton& a, const CMessageBoxButton& b) {
                  return ReadScreenRect(a.window).left < ReadScreenRect(b.window).left;
              });
    info.icon = ReadIcon(box);
    return true;
}

}  // namespace robot
