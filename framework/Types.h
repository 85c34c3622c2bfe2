// The few Windows-style names that portable code shares with Win32 code.
// They are declared exactly as windows.h declares them, so both headers can
// meet in one translation unit.
#pragma once

typedef int BOOL;
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
