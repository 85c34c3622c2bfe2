// The running test's name, for screenshot names: what the tests' robot
// (zvp_robot_win, on GoogleTest) adds to the robot of robot/.
#pragma once

#include <string>

namespace robot {

// "Suite.Case" of the running GoogleTest test; extra is appended after a '.'.
std::string CurrentTestName(const std::string& extra = std::string());

}  // namespace robot
