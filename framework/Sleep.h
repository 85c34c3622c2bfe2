// Pauses of the calling thread, with a hook through which tests see them
// instead of waiting.
#pragma once

// Suspends the calling thread for the given time, or hands it to the hook.
void AfxSleep(unsigned milliseconds);

// Routes every following AfxSleep to hook instead of pausing; null restores
// the real pause. For tests, which must not depend on time.
void AfxSetSleepHook(void (*hook)(unsigned milliseconds));
