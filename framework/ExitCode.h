// The process exit code: 0 at start, 1 after any refusal, failure, stop or
// cancellation, 0 again once an update has succeeded. The exit handler
// returns it.
#pragma once

extern int g_exitCode;
