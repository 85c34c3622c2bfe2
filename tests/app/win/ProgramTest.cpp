// The real program under Wine: which Windows versions it runs on, the order
// of its four checks, their boxes and exit codes, and a second instance.
// ZvpUpdater.exe is the shipped program; ZvpUpdaterTest.exe the same with
// the test build's seams (tests/app/win/TestFlavour.cpp).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "robot/win/Paths.h"
#include "robot/win/WineSetting.h"
#include "tests/app/win/ProgramRun.h"

namespace {

using namespace program_test;
using namespace program_windows;
using namespace robot;

const std::wstring kUnsupportedWindows =
    L"You must have one of these operating systems \r\nfor this program.\r\n\r\n"
    L"  Windows 2000\r\n  Windows XP\r\n\r\nPlease confirm your OS version ?";
const std::wstring kNotAdministrator =
    L"To update firmware requires administrator privileges.\r\n"
    L"Please log on as administrator and restart the Updater program.";
const std::wstring kAlreadyRunning = L"Other updater is already running.";

// The entry-list message as the program carries it: its code-page-932 bytes.
std::string EntryListMessageBytes()
{
    std::ifstream file(ToCodePage(FromHostPath(GetEnvironment("ZVP_ENTRY_LIST_MESSAGE_BYTES"))),
                       std::ios::binary);
    EXPECT_TRUE(file.good()) << "ZVP_ENTRY_LIST_MESSAGE_BYTES";
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool Logged(const CProgramResult& result, const std::string& event)
{
    return std::find(result.events.begin(), result.events.end(), event) != result.events.end();
}

// A refusal: one box, caption the base name, the error icon, only OK, the
// program's only window; exit code 1; no command device, no dialog and
// nothing after the checks (the event log says so for the test build).
void ExpectRefusal(const CProgramResult& result, const std::wstring& caption,
                   const std::wstring& text)
{
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_TRUE(result.dialogs.empty());
    ASSERT_EQ(result.boxes.size(), 1u);
    const CMessageBoxInfo& box = result.boxes[0].info;
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(Narrow(box.text), Narrow(text));
    EXPECT_STREQ(SystemIconName(box.icon), "error");
    EXPECT_EQ(box.ButtonIds(), std::vector<int>{IDOK});
    EXPECT_EQ(result.boxes[0].windowsOfTheProgram, 1u) << "no dialog beside the box";
    EXPECT_FALSE(Logged(result, "CreateCommandDevice"));
    EXPECT_FALSE(Logged(result, "RunAfterChecks"));
}

// The checks passed: no box, the consent dialog came, and declining it
// ended the program with exit code 1.
void ExpectPass(const CProgramResult& result)
{
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_EQ(result.dialogs, std::vector<std::string>{"consent"});
    EXPECT_EQ(result.exitCode, 1u) << "the agreement declined";
}

TEST(ShippedProgram, WindowsVersionThroughWine)
{
    const struct {
        const wchar_t* setting;
        bool runs;
    } kVersions[] = {{L"win2k", true},  {L"winxp", true},  {L"win2003", true}, {L"win7", true},
                     {L"nt40", false},  {L"nt351", false}, {L"win98", false},  {L"win95", false},
                     {L"winme", false}};
    for (const auto& v : kVersions) {
        SCOPED_TRACE(ToCodePage(v.setting));
        CWineAppDefault version(L"ZvpUpdater.exe", L"Version", v.setting);
        ASSERT_TRUE(version.IsSet());
        const CProgramResult result = RunProgram(Launch(ShippedProgram()), ToCodePage(v.setting));
        if (v.runs)
            ExpectPass(result);
        else
            ExpectRefusal(result, L"ZvpUpdater", kUnsupportedWindows);
    }
}

TEST(ShippedProgram, HasNoSeams)
{
    // The test build's variables change nothing in the shipped program
    // (that it binds no simulated drive: tests/app/win/RoadTest.cpp).
    const CProgramResult result = RunProgram(Launch(
        ShippedProgram(), {{L"ZVP_TEST_ADMIN", L"0"},
                           {L"ZVP_TEST_VERSION", L"fail"},
                           {L"ZVP_TEST_ENTRY_TABLE", L"malformed"},
                           {L"ZVP_TEST_DRIVES", L"bad"},
                           {L"ZVP_TEST_RESTART", L"no-token"}}));
    ExpectPass(result);
    EXPECT_TRUE(result.events.empty()) << "the shipped program writes no event log";
}

TEST(StartupChecks, MalformedEntryListComesBeforeEveryOtherCheck)
{
    const CProgramResult result =
        RunProgram(Launch(TestProgram(), {{L"ZVP_TEST_ENTRY_TABLE", L"malformed"},
                                          {L"ZVP_TEST_VERSION", L"2.4.0"},
                                          {L"ZVP_TEST_ADMIN", L"0"}}));
    ASSERT_EQ(result.boxes.size(), 1u);
    // The bytes, whatever this system's code page makes of them.
    EXPECT_EQ(Narrow(result.boxes[0].info.text), EntryListMessageBytes());
    ExpectRefusal(result, L"ZvpUpdaterTest", result.boxes[0].info.text);
}

TEST(StartupChecks, OldWindowsAndNoAdministratorShowsOnlyTheVersion)
{
    ExpectRefusal(RunProgram(Launch(TestProgram(), {{L"ZVP_TEST_VERSION", L"2.4.0"},
                                                    {L"ZVP_TEST_ADMIN", L"0"}})),
                  L"ZvpUpdaterTest", kUnsupportedWindows);
}

TEST(StartupChecks, NotAnAdministrator)
{
    ExpectRefusal(RunProgram(Launch(TestProgram(), {{L"ZVP_TEST_ADMIN", L"0"}})),
                  L"ZvpUpdaterTest", kNotAdministrator);
}

TEST(StartupChecks, VersionReads)
{
    const struct {
        const wchar_t* setting;
        bool runs;
        std::vector<std::string> reads;
    } kCases[] = {
        {L"2.5.0", true, {"GetVersionExA 156 1"}},
        {L"148:2.5.1", true, {"GetVersionExA 156 0", "GetVersionExA 148 1"}},
        {L"148:2.4.0", false, {"GetVersionExA 156 0", "GetVersionExA 148 1"}},
        {L"1.4.10", false, {"GetVersionExA 156 1"}},
        {L"fail", false, {"GetVersionExA 156 0", "GetVersionExA 148 0"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToCodePage(c.setting));
        const CProgramResult result =
            RunProgram(Launch(TestProgram(), {{L"ZVP_TEST_VERSION", c.setting}}), ToCodePage(c.setting));
        std::vector<std::string> reads;
        for (const std::string& event : result.events) {
            if (event.rfind("GetVersionExA", 0) == 0)
                reads.push_back(event);
        }
        EXPECT_EQ(reads, c.reads);
        if (c.runs) {
            ExpectPass(result);
            EXPECT_TRUE(Logged(result, "CreateCommandDevice"));
            EXPECT_TRUE(Logged(result, "RunAfterChecks"));
        } else {
            ExpectRefusal(result, L"ZvpUpdaterTest", kUnsupportedWindows);
        }
    }
}

TEST(StartupChecks, CaptionIsTheBaseNameOfTheProgramFile)
{
    const std::wstring folder = FreshFolder(L"renamed");
    const std::wstring copy = CopyInto(TestProgram(), folder, L"Renamed Updater.exe");
    ExpectRefusal(RunProgram(Launch(copy, {{L"ZVP_TEST_ADMIN", L"0"}})), L"Renamed Updater",
                  kNotAdministrator);
}

TEST(SingleInstance, SecondInstanceIsRefusedAndTheFirstGoesOn)
{
    // The first waits at the consent dialog.
    CProcess first;
    const CProgramResult holding =
        RunProgram(Launch(TestProgram()), "first", &first, L"consent");
    ASSERT_EQ(holding.dialogs, std::vector<std::string>{"consent"});
    ASSERT_TRUE(first.IsRunning());

    ExpectRefusal(RunProgram(Launch(ShippedProgram()), "second"), L"ZvpUpdater", kAlreadyRunning);

    // The first is undisturbed: still running, its dialog still there, and
    // it ends as declining the agreement ends it.
    ASSERT_TRUE(first.IsRunning());
    const std::vector<HWND> windows = first.Windows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(DialogKind(windows[0]), "consent");
    PostCommand(windows[0], IDCANCEL);
    DWORD code = 0xFFFF;
    ASSERT_TRUE(first.WaitForExit(code));
    EXPECT_EQ(code, 1u);

    // Once it has ended, a new instance runs.
    ExpectPass(RunProgram(Launch(ShippedProgram()), "third"));
}

}  // namespace
