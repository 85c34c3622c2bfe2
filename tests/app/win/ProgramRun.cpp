/*
 * Prepares a program for a test, drives it to its end and gathers what it showed, how it ended and
 * what it logged. A test takes a path from the environment, may copy the file into an emptied
 * folder, and passes the result of Launch to RunProgram. RunProgram adds the event log's path to
 * the seams, then polls for dialogs and message boxes, recording each before answering it. The log
 * is read only after that loop, so a run cut short by stopAt returns no events.
 */
#include "tests/app/win/ProgramRun.h"

#include <gtest/gtest.h>

#include <fstream>

#include "robot/win/Capture.h"
#include "robot/win/Paths.h"
#include "tests/robot/win/TestName.h"

namespace program_test {

using namespace robot;

namespace {

constexpr DWORD kRunLimit = 20000;

std::wstring EnvironmentPath(const char* name)
{
    const std::string value = GetEnvironment(name);
    EXPECT_FALSE(value.empty()) << name << " is not set";
    return FromHostPath(value);
}

// Keeps the last separator: C:\a\b.exe gives C:\a\. With no separator, npos + 1 wraps to 0 and the
// result is empty.
std::wstring FolderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Removes everything inside folder (which ends in a backslash).
void EmptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        // Following these entries would recurse into the same folder without end, or empty its
        // parent.
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // RemoveDirectoryW takes only an empty folder, so the contents go first.
            EmptyFolder(path + L"\\");
            RemoveDirectoryW(path.c_str());
        } else {
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

std::vector<std::string> ReadLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    std::ifstream file(ToCodePage(path));
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::wstring ShippedProgram()
{
    return EnvironmentPath("ZVP_PROGRAM");
}

std::wstring TestProgram()
{
    return EnvironmentPath("ZVP_PROGRAM_TEST_BUILD");
}

std::wstring WorkRoot()
{
    return EnvironmentPath("ZVP_WORK_DIR");
}

std::wstring FreshFolder(const std::wstring& name)
{
    const std::wstring folder = WorkRoot() + L"\\" + name + L"\\";
    MakeDirectories(folder);
    EmptyFolder(folder);
    return folder;
}

std::wstring CopyInto(const std::wstring& file, const std::wstring& folder,
                      const std::wstring& fileName)
{
    const std::wstring copy = folder + fileName;
    EXPECT_TRUE(CopyFileW(file.c_str(), copy.c_str(), FALSE))
        << ToCodePage(file) << " -> " << ToCodePage(copy) << ": error " << GetLastError();
    return copy;
}

CLaunch Launch(const std::wstring& program,
               std::vector<std::pair<std::wstring, std::wstring>> seams)
{
    CLaunch launch;
    launch.program = program;
    launch.currentDir = FolderOf(program);
    launch.environment = std::move(seams);
    return launch;
}

std::string Narrow(const std::wstring& text)
{
    return ToCodePage(text);
}

CProgramResult RunProgram(CLaunch launch, const std::string& caseName, CProcess* keep,
                          const std::wstring& stopAt)
{
    CProgramResult result;
    // Every run logs, so a test can see what the test build did.
    MakeDirectories(WorkRoot());
    const std::string runName = CurrentTestName(caseName);
    const std::wstring log = WorkRoot() + L"\\events-" + FromCodePage(runName) + L".log";
    // A log left by an earlier run would otherwise be read as this run's events when the program
    // writes none.
    DeleteFileW(log.c_str());
    launch.environment.push_back({L"ZVP_TEST_EVENT_LOG", log});

    CProcess own;
    CProcess& process = keep != nullptr ? *keep : own;
    EXPECT_TRUE(process.Start(launch)) << process.Error();
    const DWORD start = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is
    // 0x200, or 512 ms.
    while (process.IsRunning() && GetTickCount() - start < kRunLimit) {
        if (HWND dialog = program_windows::WaitForDialog(process.GetId(), std::string(), 0)) {
            const std::string kind = program_windows::DialogKind(dialog);
            result.dialogs.push_back(kind);
            // The kind is already recorded, but ended stays false and exitCode 0xFFFF, although
            // the program may be running well.
            if (!stopAt.empty() && FromCodePage(kind) == stopAt)
                return result;
            PostCommand(dialog, IDCANCEL);
            // Until the dialog is gone, the next pass could find it again and record it twice.
            WaitForWindowGone(dialog);
            continue;
        }
        HWND box = WaitForMessageBox(process.GetId(), 50);
        if (box == nullptr)
            continue;
        CBoxSeen seen;
        // A box that could not be read is neither recorded nor answered; the next pass tries
        // again.
        if (!ReadMessageBox(box, seen.info))
            continue;
        seen.windowsOfTheProgram = process.Windows().size();
        // The box is not yet in the list, hence the 1: the first is saved as box1.
        SaveScreenshot(box, runName + ".box" + std::to_string(result.boxes.size() + 1));
        result.boxes.push_back(seen);
        if (!stopAt.empty() && seen.info.text == stopAt)
            return result;
        PostCommand(box, IDOK);
        WaitForWindowGone(box);
    }
    // This also collects the exit code; a program still running at the limit is dismissed.
    result.ended = process.WaitForExit(result.exitCode, 0);
    if (!result.ended)
        process.Dismiss();
    result.events = ReadLines(log);
    return result;
}

}  // namespace program_test
