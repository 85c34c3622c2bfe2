// The program's windows as the robot tells them apart from outside, for the
// tests and for the demonstration's walks (no GoogleTest here).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/Message.h"

namespace program_windows {

// What a window of the program is: "consent", "main" or "progress" for
// those dialogs, "about" for the About box, "box" for a message box,
// "dialog" for another dialog, "" for no dialog. Told by the window's
// controls alone: no message is sent, so a window whose thread is busy
// (the main dialog during a download) does not hold it up.
std::string DialogKind(HWND window);
// A dialog of the process of that kind, or any that is no message box when
// kind is empty; null after timeout ms.
HWND WaitForDialog(DWORD processId, const std::string& kind, DWORD timeout);

// A message sent to a window of the program, bounded by robot::kMessageWait;
// the answer, 0 when none came in time.
DWORD_PTR Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// What the main dialog shows, read by the robot.
struct CMainShown {
    std::vector<std::wstring> drives;  // the list's entries, in order
    int selected = -1;
    bool listEnabled = false;
    bool updateEnabled = false;
    std::wstring message;              // the message field
};
CMainShown ReadMain(HWND mainDialog);

// A message as the program shows it: composed from the strings of the
// program's module (loaded as a data file). False when one is missing.
bool ProgramText(HMODULE program, const CMessage& message, std::string& text);

// The suffix of the language module that the system locale chooses, as
// start-up chooses it ("_CN", "_DE", "_JP"); empty for none.
std::wstring ChosenModuleSuffix();

// Every button and label of template id shows its text in dialog, the
// About box's caption too, with the template taken from texts (a language
// module loaded as a data file), else from program. Empty when they do;
// otherwise what does not.
std::string MissingTemplateTexts(HWND dialog, UINT id, HMODULE texts, HMODULE program);

}  // namespace program_windows
