// The progress window's bar, tick by tick.
#include <gtest/gtest.h>

#include <vector>

#include "ui/ProgressBar.h"

namespace {

// The positions shown on the first n ticks.
std::vector<int> Ticks(int n)
{
    std::vector<int> positions;
    for (int tick = 1; tick <= n; ++tick)
        positions.push_back(ProgressBarPosition(tick * kProgressTickMilliseconds));
    return positions;
}

TEST(ProgressBar, StepsBy12Or13ATickAndWrapsEveryFourSeconds)
{
    EXPECT_EQ(Ticks(16), (std::vector<int>{12, 25, 37, 50, 62, 75, 87, 0, 12, 25, 37, 50, 62, 75, 87, 0}));
    EXPECT_EQ(ProgressBarPosition(0), 0) << "before the first tick";
}

TEST(ProgressBar, PassesThroughZeroFiveTimesIn20Seconds)
{
    int zeros = 0;
    for (int position : Ticks(20000 / kProgressTickMilliseconds))
        zeros += position == 0;
    EXPECT_EQ(zeros, 5);
}

}  // namespace
