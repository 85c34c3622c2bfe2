// The module that dialogs, strings, icons and bitmaps are loaded from: the
// program itself, or a language module made current at start-up.
// CString::LoadString and CString::FormatMessage on a string id read the
// string table through it as well.
#pragma once

#include <windows.h>

#include "framework/CString.h"

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// String id from the current resource module; empty when it has none. The
// one reading of the string table: CString::LoadString and
// CString::FormatMessage on a string id are made on it.
CString AfxLoadString(UINT id);
