/*
 * Gives the process-wide exit code its one definition, starting at 0.
 */
#include "framework/ExitCode.h"

int g_exitCode = 0;
