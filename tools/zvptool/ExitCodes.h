// zvptool's exit codes, told apart by scripts and listed in its --help.
#pragma once

constexpr int kExitAccepted = 0;    // info: the updater accepts the file; make: OUT written
constexpr int kExitRejected = 1;    // info: the updater refuses it; make: refused, OUT left as it was
constexpr int kExitUsage = 2;       // wrong command line
constexpr int kExitUnreadable = 3;  // a file could not be read: missing, a folder, locked
