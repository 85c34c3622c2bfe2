// The progress window's bar moves with the time since the window opened,
// not with the download: one step per 40 ms, wrapping at 100. Each tick adds
// half a second, so the bar moves by 12 or 13 a tick and passes through 0
// every four seconds.
#pragma once

constexpr int kProgressTickMilliseconds = 500;
constexpr int kProgressBarRange = 100;

// Position of the bar after elapsedMilliseconds (0 or more) of ticks.
constexpr int ProgressBarPosition(int elapsedMilliseconds)
{
    return elapsedMilliseconds / 4 / 10 % kProgressBarRange;
}
