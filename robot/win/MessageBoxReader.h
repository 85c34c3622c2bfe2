// Reading a message box of any process: caption, text, buttons and the
// system icon it shows. The icon is told by its pixels: each process loads
// its own copies of the system icons, so handles cannot be compared, but
// the same icon drawn on the same background gives the same pixels.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "robot/win/Window.h"

namespace robot {

enum class SystemIcon { None, Error, Question, Warning, Information, Other };

const char* SystemIconName(SystemIcon icon);

struct CMessageBoxButton {
    int id = 0;
    std::wstring text;
    HWND window = nullptr;
};

struct CMessageBoxInfo {
    HWND window = nullptr;
    std::wstring caption;
    std::wstring text;
    std::vector<CMessageBoxButton> buttons;  // left to right
    SystemIcon icon = SystemIcon::None;

    // The ids of the buttons, left to right.
    std::vector<int> ButtonIds() const;
};

// Whether the window is a message box: a dialog-class window (#32770)
// with the static text a message box shows (id 0xFFFF) and nothing but
// statics and buttons.
bool IsMessageBox(HWND window);

// A message box among the process's top-level windows; null after timeout ms.
HWND WaitForMessageBox(DWORD processId, DWORD timeout = kDefaultWait);
// The same among the windows of one thread of this process.
HWND WaitForThreadMessageBox(DWORD threadId, DWORD timeout = kDefaultWait);

// Reads the box; false when it is not a message box. Reading the icon
// waits until the box has finished painting.
bool ReadMessageBox(HWND box, CMessageBoxInfo& info);

}  // namespace robot
