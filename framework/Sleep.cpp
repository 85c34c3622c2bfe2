/*
 * Both functions share one hook pointer: while it is null a pause really sleeps, otherwise the
 * hook gets the milliseconds instead.
 */
#include "framework/Sleep.h"

#include <chrono>
#include <thread>

namespace {
void (*g_sleepHook)(unsigned) = nullptr;
}

void AfxSleep(unsigned milliseconds)
{
    if (g_sleepHook != nullptr)
        g_sleepHook(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void AfxSetSleepHook(void (*hook)(unsigned))
{
    g_sleepHook = hook;
}
