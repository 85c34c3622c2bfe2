// What a test reads of a window of its own process: the text, and the child
// windows in creation order (the template's order). In-process only; the
// robot of the program tests reads other processes' windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ChildWindow {
    std::string className;
    std::string text;
    int id;
    DWORD style;
};

inline std::string WindowText(HWND hWnd)
{
    char text[512] = {};
    GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

inline std::vector<ChildWindow> ChildWindows(HWND parent)
{
    std::vector<ChildWindow> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[64] = {};
        GetClassNameA(child, className, sizeof className);
        children.push_back({className, WindowText(child), GetDlgCtrlID(child),
                            static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE))});
    }
    return children;
}
