// The types of message boxes and the results of boxes and modal dialogs that
// portable code chooses and judges. They are the values of the Win32 MB_*
// and ID* constants, so the Win32 side hands them on unchanged; it checks
// the equality at compile time.
#pragma once

// Buttons.
constexpr unsigned kBoxOk = 0x00;     // MB_OK
constexpr unsigned kBoxYesNo = 0x04;  // MB_YESNO
// Icons. A box given none gets the framework's default exclamation icon.
constexpr unsigned kBoxIconError = 0x10;     // MB_ICONERROR
constexpr unsigned kBoxIconQuestion = 0x20;  // MB_ICONQUESTION
constexpr unsigned kBoxIconWarning = 0x30;   // MB_ICONWARNING

// The button pressed, or the result a modal dialog ended with.
constexpr int kIdOk = 1;      // IDOK
constexpr int kIdCancel = 2;  // IDCANCEL
constexpr int kIdYes = 6;     // IDYES
constexpr int kIdNo = 7;      // IDNO
// The main dialog's result for "Back".
constexpr int kIdBack = 4;
// What DoModal returns for a dialog that could not be shown.
constexpr int kDialogNotShown = -1;
