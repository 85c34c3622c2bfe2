/*
 * Holds the exit code that RunExit returns, 0 until changed.
 */
#include "app/ExitCode.h"

int g_exitCode = 0;
