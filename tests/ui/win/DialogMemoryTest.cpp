// What showing a dialog again and again leaves behind in the process: the
// consent dialog, whose title picture its picture control loads each time,
// against an empty dialog shown and closed the same way.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "res/resource.h"
#include "robot/win/Window.h"
#include "tests/robot/win/RobotThread.h"
#include "tests/ui/win/UiTestResource.h"
#include "ui/win/ConsentDialog.h"

namespace {

using namespace robot;

// The process's private bytes: its commit charge, which Windows and Wine
// both report as PagefileUsage (Wine leaves PrivateUsage at 0).
SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PagefileUsage;
}

// Shows the dialog loops times, each closed with OK once it is there; the
// private bytes gained per showing, after a few showings that fill caches.
double GrowthPerShowing(const std::function<INT_PTR()>& show, int loops)
{
    const auto once = [&] {
        const INT_PTR result = ShowWithRobot(show, [](DWORD thread) {
            HWND window = WaitForThreadDialog(thread);
            ASSERT_NE(window, nullptr);
            PostCommand(window, IDOK);
        });
        EXPECT_EQ(result, IDOK);
    };
    for (int i = 0; i < 5; ++i)
        once();
    const SIZE_T before = PrivateBytes();
    for (int i = 0; i < loops; ++i)
        once();
    const SIZE_T after = PrivateBytes();
    return (static_cast<double>(after) - static_cast<double>(before)) / loops;
}

TEST(DialogMemory, ShowingTheConsentDialogAgainLeavesNoPictureBehind)
{
    constexpr int kLoops = 60;
    const double empty = GrowthPerShowing([] { return CDialog(IDD_TEST_EMPTY).DoModal(); }, kLoops);
    const double consent = GrowthPerShowing([] { return CConsentDialog().DoModal(); }, kLoops);
    std::printf("private bytes per showing: empty dialog %.0f, consent dialog %.0f\n", empty,
                consent);
    // One title picture as the screen holds it is 255 x 34 x 4 bytes, about
    // 34 KB: a picture left behind each time stands far above this bound
    // (under Wine about 39 KB a showing, against about 5 KB without it,
    // which the agreement text costs inside the edit control).
    EXPECT_LT(consent - empty, 16 * 1024.0);
}

}  // namespace
