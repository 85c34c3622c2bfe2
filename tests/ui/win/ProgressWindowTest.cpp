// The progress window on its own thread, as the download's caller runs it:
// the real controller and dialog. The test's thread is the caller and the
// robot: it reads the window and presses keys on it as a user would, while
// hooks on the worker thread see every tick. The worker sends PBM_SETPOS to
// the bar once a tick, and nowhere else, so the positions the hooks see are
// the positions shown tick by tick.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "framework/win/Resources.h"
#include "res/resource.h"
#include "robot/win/Capture.h"
#include "robot/win/Paths.h"
#include "robot/win/Window.h"
#include "tests/robot/win/TestName.h"
#include "robot/win/DialogTemplate.h"
#include "tests/ui/win/TemplateExpectations.h"
#include "ui/ProgressBar.h"
#include "ui/win/ProgressController.h"

namespace {

constexpr DWORD kTickBound = 3000;  // milliseconds a tick may take to arrive

// What the worker thread's window did, written by the hooks on the worker.
struct Observed {
    static constexpr int kMaxTicks = 64;
    std::atomic<int> ticks{0};
    std::atomic<int> positions[kMaxTicks] = {};
    std::atomic<HWND> dialog{nullptr};
    std::atomic<int> okCommands{0};
    std::atomic<int> cancelCommands{0};
    std::atomic<int> closeCommands{0};  // SC_CLOSE
    std::atomic<int> keys{0};           // Return, Escape and F4 pressed
    HANDLE changed = CreateEventA(nullptr, FALSE, FALSE, nullptr);  // set on every note
};
Observed* g_observed = nullptr;

void Note(HWND hWnd, UINT message, WPARAM wParam)
{
    Observed& o = *g_observed;
    if (message == PBM_SETPOS) {
        o.dialog = GetParent(hWnd);
        const int tick = o.ticks;
        if (tick < Observed::kMaxTicks)
            o.positions[tick] = static_cast<int>(wParam);
        o.ticks = tick + 1;
    } else if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        ++o.okCommands;
    } else if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        ++o.cancelCommands;
    } else if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        ++o.closeCommands;
    } else if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
               (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_F4)) {
        ++o.keys;
    } else {
        return;
    }
    SetEvent(o.changed);
}

LRESULT CALLBACK OnSentMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        Note(sent->hwnd, sent->message, sent->wParam);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK OnPostedMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        const MSG* posted = reinterpret_cast<const MSG*>(lParam);
        Note(posted->hwnd, posted->message, posted->wParam);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Bounds a Stop that would never return: if the window has not closed
// within the bound, the worker's modal loop is told to quit, which ends the
// thread; Fired() then reports it.
class CStopWatchdog {
public:
    explicit CStopWatchdog(DWORD worker)
        : m_worker(worker), m_done(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          m_pThread(AfxBeginThread(Watch, this))
    {
    }
    ~CStopWatchdog()
    {
        SetEvent(m_done);
        if (m_pThread != nullptr)
            WaitForSingleObject(m_pThread->m_hThread, kBound);
        delete m_pThread;
        CloseHandle(m_done);
    }
    bool Fired() const { return m_bFired; }

private:
    static constexpr DWORD kBound = 10000;

    static UINT Watch(LPVOID pParam)
    {
        CStopWatchdog* watchdog = static_cast<CStopWatchdog*>(pParam);
        if (WaitForSingleObject(watchdog->m_done, kBound) == WAIT_TIMEOUT) {
            watchdog->m_bFired = true;
            PostThreadMessageA(watchdog->m_worker, WM_QUIT, 0, 0);
        }
        return 0;
    }

    DWORD m_worker;
    HANDLE m_done;
    std::atomic<bool> m_bFired{false};
    CWinThread* m_pThread;
};

// One download's progress window: Start at construction, watched from
// then on, and a copy of the worker's handle that outlives the controller's.
class CWatchedRun {
public:
    CWatchedRun()
    {
        g_observed = &m_observed;
        m_controller.Start();
        if (m_controller.m_pThread == nullptr)
            return;
        // The first tick comes 500 ms after the window opened: time enough.
        m_nWorkerID = m_controller.m_pThread->m_nThreadID;
        m_hooks[0] = SetWindowsHookExA(WH_CALLWNDPROC, OnSentMessage, nullptr, m_nWorkerID);
        m_hooks[1] = SetWindowsHookExA(WH_GETMESSAGE, OnPostedMessage, nullptr, m_nWorkerID);
        DuplicateHandle(GetCurrentProcess(), m_controller.m_pThread->m_hThread, GetCurrentProcess(),
                        &m_hWorker, 0, FALSE, DUPLICATE_SAME_ACCESS);
    }
    ~CWatchedRun()
    {
        StopWithinBound();
        for (HHOOK hook : m_hooks)
            if (hook != nullptr)
                UnhookWindowsHookEx(hook);
        if (m_hWorker != nullptr)
            CloseHandle(m_hWorker);
        CloseHandle(m_observed.changed);
        g_observed = nullptr;
    }

    bool Watched() const { return m_hooks[0] != nullptr && m_hooks[1] != nullptr && m_hWorker != nullptr; }

    // Waits, bounded, until what the hooks saw satisfies the condition.
    template <typename Condition>
    bool WaitUntil(Condition condition)
    {
        while (!condition(m_observed))
            if (WaitForSingleObject(m_observed.changed, kTickBound) != WAIT_OBJECT_0)
                return false;
        return true;
    }

    // Waits, bounded, until the window has shown its tick-th position and
    // has finished that tick: a message sent to it is answered only once
    // the worker is back in its message loop.
    bool WaitForTick(int tick)
    {
        if (!WaitUntil([tick](const Observed& o) { return o.ticks >= tick; }))
            return false;
        DWORD_PTR answer = 0;
        return SendMessageTimeoutA(m_observed.dialog, WM_NULL, 0, 0, SMTO_NORMAL, kTickBound, &answer) != 0;
    }

    std::vector<int> Positions() const
    {
        std::vector<int> positions;
        for (int i = 0; i < m_observed.ticks && i < Observed::kMaxTicks; ++i)
            positions.push_back(m_observed.positions[i]);
        return positions;
    }

    // Stops as the download's caller does, then checks what Stop promises:
    // the worker has ended, with exit code 1, and its window is gone.
    void StopAndExpectTheWorkerEnded()
    {
        EXPECT_FALSE(StopWithinBound()) << "the window did not close itself";
        EXPECT_EQ(m_controller.m_pThread, nullptr) << "the thread object is released";
        ASSERT_EQ(WaitForSingleObject(m_hWorker, 0), WAIT_OBJECT_0) << "Stop returned while the worker ran";
        DWORD exitCode = 0;
        ASSERT_TRUE(GetExitCodeThread(m_hWorker, &exitCode));
        EXPECT_EQ(exitCode, 1u);
        if (m_observed.dialog != nullptr) {
            EXPECT_FALSE(IsWindow(m_observed.dialog));
        }
        EXPECT_FALSE(m_controller.m_dialog.m_pLock->IsLocked());
    }

    // True when the watchdog had to end the worker.
    bool StopWithinBound()
    {
        CStopWatchdog watchdog(m_nWorkerID);
        m_controller.Stop();
        return watchdog.Fired();
    }

    CProgressController m_controller;
    Observed m_observed;
    DWORD m_nWorkerID = 0;
    HHOOK m_hooks[2] = {};
    HANDLE m_hWorker = nullptr;
};

TEST(ProgressWindow, TemplateHasNoCaptionBarNoSystemMenuAndTheTwoControls)
{
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    DialogTemplate expected;
    expected.frame.style = WS_POPUP | DS_MODALFRAME | DS_3DLOOK | DS_SETFOREGROUND | DS_SETFONT;
    expected.frame.cx = 188;
    expected.frame.cy = 92;
    expected.pointSize = 8;
    expected.font = "MS Sans Serif";
    expected.items = {
        {{kChild | WS_BORDER, 0, 7, 51, 174, 14}, IDC_PROGRESS_BAR, "msctls_progress32", "Progress1"},
        {{kChild | ES_LEFT | ES_MULTILINE | ES_AUTOHSCROLL | ES_READONLY | ES_WANTRETURN, 0, 7, 16, 174, 27},
         IDC_PROGRESS_TEXT, "edit", ""},
    };
    DialogTemplate actual;
    ASSERT_EQ(ReadDialogTemplate(GetModuleHandleA(nullptr), IDD_PROGRESS, actual), "");
    ExpectTemplate(actual, expected);
}

TEST(ProgressWindow, ShowsItsTitleAndTextAndCannotBeClosedByTheUser)
{
    CWatchedRun run;
    ASSERT_TRUE(run.Watched());
    ASSERT_TRUE(run.WaitForTick(1));
    HWND dialog = run.m_observed.dialog;
    EXPECT_EQ(robot::ReadText(dialog), L"Updating ...");
    EXPECT_EQ(robot::ReadText(GetDlgItem(dialog, IDC_PROGRESS_TEXT)),
              L"Updating firmware.\r\nDo not stop this program, power off the system.");
    const DWORD style = robot::ReadStyle(dialog);
    EXPECT_NE(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION)) << "no caption bar";
    EXPECT_EQ(style & WS_SYSMENU, 0u);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetForegroundWindow(), dialog) << "brought to the foreground when created";
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr) << "it disables no other window";
    HWND bar = GetDlgItem(dialog, IDC_PROGRESS_BAR);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 100);
    EXPECT_TRUE(robot::SaveScreenshot(dialog, robot::CurrentTestName()));

    // A user's keys, through the system's keyboard input: Return, Escape and
    // Alt+F4. Under Wine Return becomes IDOK, Escape IDCANCEL, and Alt+F4
    // the close command, which the dialog manager turns into IDCANCEL.
    ASSERT_TRUE(robot::PressKeys(dialog, {VK_RETURN}));
    ASSERT_TRUE(robot::PressKeys(dialog, {VK_ESCAPE}));
    ASSERT_TRUE(robot::PressKeys(dialog, {VK_MENU, VK_F4}));
    EXPECT_TRUE(run.WaitUntil([](const Observed& o) {
        return o.keys >= 3 && o.okCommands >= 1 && o.cancelCommands >= 2 && o.closeCommands >= 1;
    })) << "keys " << run.m_observed.keys << ", IDOK " << run.m_observed.okCommands << ", IDCANCEL "
        << run.m_observed.cancelCommands << ", SC_CLOSE " << run.m_observed.closeCommands;
    const int ticks = run.m_observed.ticks;
    ASSERT_TRUE(run.WaitForTick(ticks + 1)) << "the window closed";
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(run.m_observed.okCommands, 1);
    EXPECT_EQ(run.m_observed.cancelCommands, 2);

    run.StopAndExpectTheWorkerEnded();
    // However the ticks fell, the window went on until the tick after Stop.
    const std::vector<int> positions = run.Positions();
    ASSERT_EQ(positions.size(), static_cast<size_t>(ticks + 2));
    for (size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(positions[i], ProgressBarPosition(static_cast<int>(i + 1) * kProgressTickMilliseconds)) << i;
}

TEST(ProgressWindow, AFlagClearedAfterTheThreeSecondTickClosesItOnTheTickThatShows87)
{
    CWatchedRun run;
    ASSERT_TRUE(run.Watched());
    ASSERT_TRUE(run.WaitForTick(6));  // 3.0 s; the flag is cleared before 3.5 s
    run.StopAndExpectTheWorkerEnded();
    EXPECT_EQ(run.Positions(), (std::vector<int>{12, 25, 37, 50, 62, 75, 87}));
    EXPECT_EQ(run.m_controller.m_dialog.m_nPos, 87);
    EXPECT_EQ(run.m_controller.m_dialog.m_nElapsed, 3500);
}

TEST(ProgressWindow, ADownloadThatEndsBeforeTheFirstTickShows12OnceAndCloses)
{
    CWatchedRun run;
    ASSERT_TRUE(run.Watched());
    run.StopAndExpectTheWorkerEnded();
    EXPECT_EQ(run.Positions(), (std::vector<int>{12}));
}

TEST(ProgressWindow, AWindowThatCannotBeCreatedEndsTheWorkerAtOnce)
{
    // A language module whose template 139 holds a control of a class that
    // does not exist (a module without the template gets the program's).
    const std::wstring path = robot::ExecutableDir() + L"UpdateTestBrokenProgress.DLL";
    HMODULE broken = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(broken, nullptr);
    AfxSetResourceHandle(broken);
    {
        CWatchedRun run;
        // The worker may have ended before the hooks could be set.
        ASSERT_NE(run.m_hWorker, nullptr);
        run.StopAndExpectTheWorkerEnded();
        EXPECT_TRUE(run.Positions().empty());
    }
    AfxSetResourceHandle(nullptr);
    FreeLibrary(broken);
}

TEST(ProgressController, StopWithoutAWorkerReturnsAtOnce)
{
    CProgressController controller;
    controller.Stop();
    EXPECT_EQ(controller.m_pThread, nullptr);
    EXPECT_FALSE(controller.m_dialog.m_pLock->IsLocked());
}

TEST(ProgressController, DestroyingAStartedControllerStopsTheWorkerFirst)
{
    HANDLE worker = nullptr;
    std::unique_ptr<CStopWatchdog> watchdog;  // outlives the controller
    {
        CProgressController controller;
        controller.Start();
        ASSERT_NE(controller.m_pThread, nullptr);
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), controller.m_pThread->m_hThread, GetCurrentProcess(),
                                    &worker, 0, FALSE, DUPLICATE_SAME_ACCESS));
        watchdog.reset(new CStopWatchdog(controller.m_pThread->m_nThreadID));
    }
    EXPECT_EQ(WaitForSingleObject(worker, 0), WAIT_OBJECT_0) << "the window object outlived its thread";
    EXPECT_FALSE(watchdog->Fired());
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(worker, &exitCode));
    EXPECT_EQ(exitCode, 1u);
    CloseHandle(worker);
}

}  // namespace
