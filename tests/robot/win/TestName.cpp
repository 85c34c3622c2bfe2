/*
 * Names the running GoogleTest test for use in file names: with extra "after" it gives
 * "Suite.Case.after", and outside a test "robot.after".
 */
#include "tests/robot/win/TestName.h"

#include <gtest/gtest.h>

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
