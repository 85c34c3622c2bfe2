/* The entry point of a planted language module: a DLL put beside the
 * program by someone else, whose code would run in the elevated program if
 * it were loaded as a library. It ends the process that loads it with its
 * own exit code, so a test sees whether its code ran. */
#include <windows.h>

/* What a process that ran the module's code ends with. */
#define PLANTED_EXIT_CODE 77

BOOL WINAPI ModuleEntry(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    (void)module;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
        ExitProcess(PLANTED_EXIT_CODE);
    return TRUE;
}
