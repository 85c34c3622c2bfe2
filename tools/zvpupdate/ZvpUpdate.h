// zvpupdate's commands over a host: list, check, update, --help, --version.
#pragma once

#include <string>
#include <vector>

#include "tools/zvpupdate/Host.h"

// Exit codes, told apart by scripts and listed in --help.
constexpr int kExitDone = 0;      // listed; the update would start; the drive took the firmware
constexpr int kExitRefused = 1;   // no drive, no or several files, a bad file, not ready, refused, failed
constexpr int kExitUsage = 2;     // the command line; several supported drives without --device
constexpr int kExitNoAccess = 3;  // a device that cannot be opened for lack of rights

// Runs the command of args (without the program's name); its exit code.
int RunZvpUpdate(const std::vector<std::string>& args, CZvpUpdateHost& host);
