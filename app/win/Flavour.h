// The pieces in which the builds of the program differ, chosen at link
// time: one source per build defines every function here.
//   app/win/ShippedFlavour.cpp      ZvpUpdater.exe: the Win32 platform as it is
//   tests/app/win/TestFlavour.cpp   ZvpUpdaterTest.exe, built for the tests only:
//                                   seams set through the environment
#pragma once

#include "app/RestartCalls.h"
#include "app/StartupPlatform.h"

// The platform that start-up runs over; it lives until the process ends.
CStartupPlatform& GetStartupPlatform();
// The calls that restart Windows once an update is done and the user asked
// for it: the shipped program always makes the real ones.
CRestartCalls& GetRestartCalls();
