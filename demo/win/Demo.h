// What the demonstration build (ZvpUpdaterDemo.exe) and the walks that
// drive it share: its note, the name of its drive log, and what its
// restart says instead of restarting.
#pragma once

// The note after the fixed title and on the About box's own line.
constexpr const char* kDemoNote = "Demo: simulated drive";

// The environment variable that names the one firmware revision the
// simulated drive takes (DAD when unset).
constexpr const char* kDemoDriveTakes = "ZVP_DEMO_DRIVE_TAKES";

// The simulated drive's log (sim/SimLog.h), written into the current
// folder once the dialogs have ended.
constexpr const char* kDemoDriveLog = "drive.log";

// The box that the restart shows in place of restarting Windows.
constexpr const char* kDemoRestartText =
    "Demonstration: Windows is not restarted.\r\n"
    "A real update would now restart it (ExitWindowsEx: restart, close programs that do not "
    "respond).";
