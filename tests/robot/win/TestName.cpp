// The running test's name, from GoogleTest, for screenshot names: with the
// robot thread, what zvp_robot_win adds to zvp_robot_core_win.
#include <gtest/gtest.h>

#include "tests/robot/win/Capture.h"

namespace robot {

std::string CurrentTestName(const std::string& extra)
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr
                           ? std::string(info->test_suite_name()) + "." + info->name()
                           : std::string("robot");
    if (!extra.empty())
        name += "." + extra;
    return name;
}

}  // namespace robot
