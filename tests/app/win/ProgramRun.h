// Runs the real program under the robot: every message box it shows is
// read, saved as a screenshot and answered with OK, and every dialog of its
// own is declined with Cancel, until the program ends.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "robot/win/MessageBoxReader.h"
#include "robot/win/Process.h"
#include "robot/win/ProgramWindows.h"

namespace program_test {

// Paths the build gives through the environment (Windows form).
std::wstring ShippedProgram();     // ZvpUpdater.exe
std::wstring TestProgram();        // ZvpUpdaterTest.exe
std::wstring WorkRoot();           // a folder of the build tree for copies

// An empty folder WorkRoot()\name, made afresh.
std::wstring FreshFolder(const std::wstring& name);
// Copies a file into folder under fileName; the copy's path.
std::wstring CopyInto(const std::wstring& file, const std::wstring& folder,
                      const std::wstring& fileName);

struct CBoxSeen {
    robot::CMessageBoxInfo info;
    size_t windowsOfTheProgram = 0;  // its visible top-level windows while the box showed
};

struct CProgramResult {
    bool ended = false;  // false: it did not end in time and was dismissed
    DWORD exitCode = 0xFFFF;
    std::vector<CBoxSeen> boxes;
    std::vector<std::string> dialogs;  // the kind of each dialog, in order (DialogKind)
    std::vector<std::string> events;   // the test build's event log, one entry per line
};

// The lines of a text file; none when it cannot be read.
std::vector<std::string> ReadLines(const std::wstring& path);

// Starts the program, answers every message box with OK and declines every
// dialog with Cancel, until it ends. Screenshots of the boxes are named
// after the running test and caseName. With keep, the program runs in that
// process, and a box whose text is stopAt, or a dialog whose kind is stopAt,
// is left open and ends the run, for a program that must keep running.
CProgramResult RunProgram(robot::CLaunch launch, const std::string& caseName = std::string(),
                          robot::CProcess* keep = nullptr,
                          const std::wstring& stopAt = std::wstring());

// A launch of program from its own folder, with the test build's event log
// in logFile and these seams.
robot::CLaunch Launch(const std::wstring& program,
                      std::vector<std::pair<std::wstring, std::wstring>> seams = {});

// Texts as the program holds them, in its code page (the test's own).
std::string Narrow(const std::wstring& text);

}  // namespace program_test
