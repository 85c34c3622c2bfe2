// The robot on a thread of its own, for windows that the test's own thread
// shows modally. The test's thread calls show(), which opens a window and
// returns once it has closed (a dialog's DoModal); meanwhile the script
// runs on the robot's thread, given the id of the test's thread, and
// drives that thread's windows as a user would: it waits for them, reads
// them and presses their buttons and keys, posting every press that opens
// a modal box. A script closes what it opened. Whatever it leaves open (a
// failed check returned early) is dismissed, so show() always returns: a
// test fails but never hangs.
#pragma once

#include <windows.h>

#include <functional>

namespace robot {

// Runs show() on the calling thread under the script and returns what
// show() returned. A script that leaves windows open fails the test.
INT_PTR ShowWithRobot(const std::function<INT_PTR()>& show,
                      const std::function<void(DWORD shownBy)>& script);

}  // namespace robot
