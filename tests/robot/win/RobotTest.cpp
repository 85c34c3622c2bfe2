// The robot on programs whose behaviour is known: the probe program in
// another process, and windows and boxes of a thread of this one.
#include <windows.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "robot/Png.h"
#include "robot/win/Capture.h"
#include "robot/win/MessageBoxReader.h"
#include "robot/win/Paths.h"
#include "robot/win/Process.h"
#include "tests/robot/win/RobotThread.h"
#include "tests/robot/win/TestName.h"

namespace {

using namespace robot;

// The environment names the probe program as a host path, which is turned into one that Windows
// calls accept.
std::wstring ProbePath()
{
    return FromHostPath(GetEnvironment("ZVP_ROBOT_PROBE"));
}

// Starts the probe program with these arguments.
bool StartProbe(CProcess& process, const std::wstring& arguments, CLaunch launch = CLaunch())
{
    // launch is a copy, so a caller can use its own CLaunch for several runs.
    launch.program = ProbePath();
    launch.arguments = arguments;
    const bool started = process.Start(launch);
    EXPECT_TRUE(started) << process.Error();
    return started;
}

// Runs the probe to its end and returns its exit code. Failures to start or to end are reported
// here, so callers only compare the code.
DWORD RunProbe(const std::wstring& arguments, const CLaunch& launch = CLaunch())
{
    CProcess process;
    StartProbe(process, arguments, launch);
    // A value that no test here expects, so that a missing exit code is not taken for 0.
    DWORD code = 0xFFFF;
    EXPECT_TRUE(process.WaitForExit(code)) << "the probe did not end";
    return code;
}

// 42 shows that the code is the program's own, and 0 that success is not mixed up with a failure.
TEST(RobotProcess, ExitCodeOfTheProgram)
{
    EXPECT_EQ(RunProbe(L"exit 42"), 42u);
    EXPECT_EQ(RunProbe(L"exit 0"), 0u);
}

// The probe does the comparing and answers by exit code: 0 for a match, 2 for a mismatch, 100 for
// a command line it does not know.
TEST(RobotProcess, EnvironmentAndCurrentFolder)
{
    CLaunch launch;
    launch.environment = {{L"ZVP_ROBOT_SAMPLE", L"value"}, {L"ZVP_TEST_GIVEN", L"yes"}};
    EXPECT_EQ(RunProbe(L"env ZVP_ROBOT_SAMPLE value", launch), 0u);
    EXPECT_EQ(RunProbe(L"env ZVP_TEST_GIVEN yes", launch), 0u);
    // The counter-check: without it, a probe that ended with 0 whatever it was asked would pass
    // the two lines above.
    EXPECT_EQ(RunProbe(L"env ZVP_ROBOT_SAMPLE other", launch), 2u);

    // A seam set in the test's own environment does not leak into programs.
    SetEnvironmentVariableW(L"ZVP_TEST_LEAK", L"1");
    EXPECT_EQ(RunProbe(L"absent ZVP_TEST_LEAK"), 0u);
    // A null value removes the variable, so it does not stay for later tests.
    SetEnvironmentVariableW(L"ZVP_TEST_LEAK", nullptr);

    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    launch.currentDir = windows;
    // The probe splits its command line at spaces, so this works for a folder such as C:\Windows
    // that has none. It ignores case when comparing.
    EXPECT_EQ(RunProbe(L"cwd " + std::wstring(windows), launch), 0u);
}

// The probe sleeps for 60 seconds, so an end within 20 shows that it was terminated and did not
// just wake up.
TEST(RobotProcess, StuckProgramIsEndedInBoundedTime)
{
    CProcess process;
    ASSERT_TRUE(StartProbe(process, L"stuck"));
    DWORD code = 0;
    const DWORD start = GetTickCount();
    // 200 ms are too short for the probe to end, so the wait has to report a timeout.
    EXPECT_FALSE(process.WaitForExit(code, 200));
    EXPECT_FALSE(process.Dismiss()) << "it answers no window, so it must be terminated";
    EXPECT_FALSE(process.IsRunning());
    EXPECT_LT(GetTickCount() - start, 20000u);
}

// The start is read before WaitForWindow reads its own, so a wait that gives up early shows as
// less than 300 ms.
TEST(RobotWindows, WaitForAWindowThatNeverComesIsBounded)
{
    CWindowQuery query;
    query.processId = GetCurrentProcessId();
    query.caption = L"no such window";
    const DWORD start = GetTickCount();
    EXPECT_EQ(WaitForWindow(query, 300), nullptr);
    EXPECT_GE(GetTickCount() - start, 300u);
}

// The probe ends with the answer of its message box as exit code. IDNO coming back therefore shows
// that the posted press reached the other process and chose that button.
TEST(RobotMessageBox, BoxOfAnotherProcess)
{
    CProcess process;
    ASSERT_TRUE(StartProbe(process, L"box"));
    HWND box = WaitForMessageBox(process.GetId());
    ASSERT_NE(box, nullptr);
    CMessageBoxInfo info;
    ASSERT_TRUE(ReadMessageBox(box, info));
    EXPECT_EQ(info.caption, L"RobotProbe");
    EXPECT_EQ(info.text, L"Proceed?\r\nSecond line");
    EXPECT_EQ(info.ButtonIds(), (std::vector<int>{IDYES, IDNO}));
    EXPECT_STREQ(SystemIconName(info.icon), "question");
    EXPECT_TRUE(SaveScreenshot(box, CurrentTestName()));
    ASSERT_TRUE(PostCommand(box, IDNO));
    // The box has to be gone before the exit code can come, since the probe returns only after its
    // box does.
    EXPECT_TRUE(WaitForWindowGone(box));
    DWORD code = 0;
    ASSERT_TRUE(process.WaitForExit(code));
    EXPECT_EQ(code, static_cast<DWORD>(IDNO));
}

// A message box shown by a thread of this process.
struct CBoxThread {
    // Set before Start; the thread reads it when it opens the box.
    UINT type = MB_OK;
    // The button that closed the box; to be read after Join, as the thread writes it last.
    int result = 0;
    HANDLE thread = nullptr;
    // Filled in by CreateThread, so a test can look for the box of just this thread.
    DWORD threadId = 0;

    static DWORD WINAPI Run(void* param)
    {
        auto* self = static_cast<CBoxThread*>(param);
        self->result = MessageBoxW(nullptr, L"Icon probe", L"RobotIcons", self->type);
        return 0;
    }
    // The thread gets a pointer to this object, so Join must come before the object goes out of
    // scope.
    void Start() { thread = CreateThread(nullptr, 0, Run, this, 0, &threadId); }
    void Join()
    {
        WaitForSingleObject(thread, kDefaultWait);
        CloseHandle(thread);
    }
};

// Each round opens a box with one icon, reads it, and closes it before the next. The case 0 adds
// no icon flag and covers a box without an icon.
TEST(RobotMessageBox, EverySystemIconIsTold)
{
    const struct {
        UINT type;
        const char* icon;
    } kCases[] = {{MB_ICONERROR, "error"},
                  {MB_ICONWARNING, "warning"},
                  {MB_ICONINFORMATION, "information"},
                  {MB_ICONQUESTION, "question"},
                  {0, "none"}};
    for (const auto& c : kCases) {
        CBoxThread boxThread;
        boxThread.type = MB_OK | c.type;
        boxThread.Start();
        HWND box = WaitForThreadMessageBox(boxThread.threadId);
        CMessageBoxInfo info;
        // A check that goes on after a failure: returning here would destroy boxThread while its
        // thread still uses it.
        EXPECT_TRUE(box != nullptr && ReadMessageBox(box, info)) << c.icon;
        EXPECT_STREQ(SystemIconName(info.icon), c.icon);
        EXPECT_EQ(info.ButtonIds(), std::vector<int>{IDOK}) << c.icon;
        PostCommand(box, IDOK);
        boxThread.Join();
        EXPECT_EQ(boxThread.result, IDOK) << c.icon;
    }
}

// The box needs two buttons to tell the keys apart: Enter presses the default button, OK, and
// Escape stands for Cancel. With OK alone both would give IDOK.
TEST(RobotKeys, ReachTheForegroundBoxAsAUsersKeysDo)
{
    const struct {
        WORD key;
        int result;
    } kCases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
    for (const auto& c : kCases) {
        CBoxThread boxThread;
        boxThread.type = MB_OKCANCEL;
        boxThread.Start();
        HWND box = WaitForThreadMessageBox(boxThread.threadId);
        EXPECT_NE(box, nullptr);
        const std::vector<CMenuItem> menu = ReadSystemMenu(box);
        EXPECT_FALSE(menu.empty()) << "a message box has a system menu";
        EXPECT_TRUE(PressKeys(box, {c.key})) << c.key;
        // When the key did not close the box, this does, so that Join need not wait on an open
        // box.
        if (!WaitForWindowGone(box))
            PostCommand(box, IDCANCEL);
        boxThread.Join();
        EXPECT_EQ(boxThread.result, c.result) << c.key;
    }
}

// The fallback that keeps a failed test from hanging: a script that leaves
// a window open fails, the window is dismissed, and the shown box returns.
TEST(RobotThread, WhatAScriptLeavesOpenIsDismissed)
{
    INT_PTR result = 0;
    // The failure is raised on the robot's thread, so the form of the macro that listens to all
    // threads is needed. It passes only if there is exactly one failure and it holds this text.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        result = ShowWithRobot(
            [] { return MessageBoxW(nullptr, L"Left open", L"RobotThread", MB_OKCANCEL); },
            [](DWORD thread) { EXPECT_NE(WaitForThreadMessageBox(thread), nullptr); }),
        "the robot's script left windows open");
    // DismissLeftovers posts IDCANCEL in its first round, and the box returns that as its answer.
    EXPECT_EQ(result, IDCANCEL);
}

// A window of four known colours, one to each quarter.
const uint32_t kQuarterColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
// Both are even, so the quarters are exactly 32 x 24 pixels.
constexpr int kProbeWidth = 64, kProbeHeight = 48;

// Paints the four quarters, and on WM_CLOSE ends the message loop of QuartersThread along with the
// window.
LRESULT CALLBACK QuartersProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        for (int i = 0; i < 4; ++i) {
            // i % 2 is the column and i / 2 the row: i = 2 gives left 0, top 24, right 32, bottom
            // 48, the lower left quarter.
            const RECT r = {(i % 2) * kProbeWidth / 2, (i / 2) * kProbeHeight / 2,
                            (i % 2 + 1) * kProbeWidth / 2, (i / 2 + 1) * kProbeHeight / 2};
            const uint32_t c = kQuarterColours[i];
            // The table holds 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so the channels are taken
            // apart: 0x123456 becomes RGB(0x12, 0x34, 0x56).
            HBRUSH brush = CreateSolidBrush(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF));
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        // Makes GetMessageW return 0, which ends the thread that KnownPixels waits for.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Creates the window and runs its message loop on the same thread, as Windows delivers a window's
// messages to the thread that created it.
DWORD WINAPI QuartersThread(void*)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = QuartersProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"RobotQuarters";
    RegisterClassW(&windowClass);
    // A popup without frame or caption is all client area, so the captured rectangle holds the
    // painted pixels and nothing else.
    CreateWindowExW(0, L"RobotQuarters", L"Quarters", WS_POPUP | WS_VISIBLE, 40, 40, kProbeWidth,
                    kProbeHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}

// Looks at one pixel near each corner, (1, 1), (63, 1), (1, 47) and (63, 47). Rows upside down or
// red and blue swapped would put a wrong colour there.
TEST(RobotCapture, KnownPixels)
{
    DWORD threadId = 0;
    HANDLE thread = CreateThread(nullptr, 0, QuartersThread, nullptr, 0, &threadId);
    CWindowQuery query;
    query.threadId = threadId;
    query.caption = L"Quarters";
    HWND window = WaitForWindow(query);
    ASSERT_NE(window, nullptr);
    CImage image;
    EXPECT_TRUE(CaptureWindow(window, image));
    // At needs an image of the expected size, so the test stops here if it differs.
    ASSERT_EQ(image.width, kProbeWidth);
    ASSERT_EQ(image.height, kProbeHeight);
    EXPECT_EQ(image.At(1, 1), kQuarterColours[0]);
    EXPECT_EQ(image.At(kProbeWidth - 1, 1), kQuarterColours[1]);
    EXPECT_EQ(image.At(1, kProbeHeight - 1), kQuarterColours[2]);
    EXPECT_EQ(image.At(kProbeWidth - 1, kProbeHeight - 1), kQuarterColours[3]);
    // The file the PNG check reads (see check-png.sh).
    EXPECT_TRUE(SaveScreenshot(window, "RobotCapture.KnownPixels"));
    // DestroyWindow works only on the thread that owns the window, so the window is asked to close
    // itself.
    PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread, kDefaultWait);
    CloseHandle(thread);
}

// A box of text, an icon and a button, captured once and written twice:
// as the PNG screenshot and as raw RGB bytes, which check-png.sh compares
// with what ImageMagick decodes of the PNG file.
TEST(RobotCapture, MessageBoxPixels)
{
    const INT_PTR result = ShowWithRobot(
        [] {
            return MessageBoxW(nullptr, L"Every pixel of this box\r\nis in the screenshot.",
                               L"RobotCapture", MB_OK | MB_ICONINFORMATION);
        },
        [](DWORD thread) {
            HWND box = WaitForThreadMessageBox(thread);
            // Returns from the script only; ShowWithRobot then dismisses a box left open.
            ASSERT_NE(box, nullptr);
            CImage image;
            EXPECT_TRUE(CaptureWindow(box, image));
            EXPECT_GT(image.width * image.height, 10000) << "a box, not a speck";
            const std::string path = ToCodePage(ScreenshotDir()) + "RobotCapture.MessageBoxPixels";
            EXPECT_TRUE(WritePng(path + ".png", image.width, image.height, image.pixels));
            EXPECT_TRUE(WriteRgb(path + ".rgb", image.pixels));
            // Posted last, since the box must stay on the screen until it has been captured.
            PostCommand(box, IDOK);
        });
    EXPECT_EQ(result, IDOK);
}

// The face GDI gives for a request of this face at this height.
std::wstring FaceFor(const wchar_t* face, int height, TEXTMETRICW& metrics)
{
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, face);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t got[LF_FACESIZE] = {};
    // Gives the face that GDI really chose, which differs from the one asked for when it had to
    // substitute.
    GetTextFaceW(dc, LF_FACESIZE, got);
    GetTextMetricsW(dc, &metrics);
    // The font must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    return got;
}

// The prefix has Windows' own fonts (Wine's, from fonts-wine), so windows
// look and measure as on Windows: the bitmap MS Sans Serif of the dialog
// templates, 13 pixels high at 8 points, and Marlett, which draws the
// caption buttons. Without them Wine maps both to another font.
TEST(RobotPrefix, HasWindowsOwnFonts)
{
    TEXTMETRICW metrics = {};
    // 8 points at 96 dpi are 10.67 pixels, which MulDiv rounds to 11. The minus sign asks for the
    // height of the characters; tmHeight below is that of the whole cell.
    EXPECT_EQ(FaceFor(L"MS Sans Serif", -MulDiv(8, 96, 72), metrics), L"MS Sans Serif");
    EXPECT_EQ(metrics.tmHeight, 13);
    EXPECT_EQ(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE), 0) << "a bitmap font";
    EXPECT_EQ(FaceFor(L"Marlett", -12, metrics), L"Marlett");
    EXPECT_EQ(metrics.tmCharSet, SYMBOL_CHARSET);
}

}  // namespace
