// The framework's message box.
#pragma once

#include <windows.h>

// A modal message box owned by the calling thread's active window, if any,
// with the application title as its caption. A type without an icon gets
// the exclamation icon. There is no help file, so helpId is not used.
// Returns the button pressed, as MessageBoxA does.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
