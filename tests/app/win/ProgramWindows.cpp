/*
 * Finds a dialog of a process by polling its windows of the dialog class, and tells one kind from
 * another by a control that each holds.
 */
#include "tests/app/win/ProgramWindows.h"

#include "res/resource.h"
#include "tests/robot/win/MessageBoxReader.h"
#include "tests/robot/win/Window.h"

namespace program_test {

using namespace robot;

HWND WaitForDialog(DWORD processId, const std::string& kind, DWORD timeout)
{
    CWindowQuery query;
    query.processId = processId;
    query.className = L"#32770";
    const DWORD start = GetTickCount();
    for (;;) {
        for (HWND window : ListWindows(query)) {
            const std::string found = DialogKind(window);
            if (kind.empty() ? found != "box" : found == kind)
                return window;
        }
        // The unsigned difference stays right when the tick count wraps, and a timeout of 0 still
        // searches once.
        if (GetTickCount() - start >= timeout)
            return nullptr;
        Sleep(10);
    }
}

std::string DialogKind(HWND window)
{
    if (ReadClassName(window) != L"#32770")
        return std::string();
    // Message boxes share the class #32770, so they are told apart before the controls are looked
    // up.
    if (IsMessageBox(window))
        return "box";
    if (GetDlgItem(window, IDC_AGREEMENT_TEXT) != nullptr)
        return "consent";
    if (GetDlgItem(window, IDC_DRIVE_LIST) != nullptr)
        return "main";
    if (GetDlgItem(window, IDC_PROGRESS_BAR) != nullptr)
        return "progress";
    if (GetDlgItem(window, IDC_BUILD_CODE) != nullptr)
        return "about";
    return "dialog";
}

}  // namespace program_test
