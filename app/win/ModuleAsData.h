// A language module loaded as a resource-only image: its code, the entry
// point among it, never runs in this process, which holds administrator
// rights.
#pragma once

#include <windows.h>

typedef HMODULE(WINAPI* LoadLibraryExCall)(LPCSTR path, HANDLE file, DWORD flags);

// The module at that full path, mapped as data and as an image resource
// where the system knows the second flag; Windows 2000 and XP refuse it as
// a parameter, and then get data alone. Null when it cannot be loaded,
// GetLastError telling why. load is the system's call unless a test gives
// another.
HMODULE LoadModuleAsData(LPCSTR path, LoadLibraryExCall load = ::LoadLibraryExA);
