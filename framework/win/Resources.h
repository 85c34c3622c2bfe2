// The modules that dialogs, strings, icons and bitmaps are loaded from: a
// language module made current at start-up first, the program itself for
// whatever that module lacks (or for everything when there is none).
// CString::LoadString and CString::FormatMessage on a string id read the
// string table through the same chain.
#pragma once

#include <windows.h>

#include "framework/CString.h"

// The current resource module: the language module, else the program.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// The module that holds the resource of that name and type: the current
// resource module when it has it, else the program's own module (also when
// neither has it, so that the caller's load fails there).
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);

// AfxLoadString, the one reading of the string table through this chain, is
// declared with CString (framework/CString.h) and defined here.
