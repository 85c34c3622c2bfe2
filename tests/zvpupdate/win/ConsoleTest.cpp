// zvpupdate.exe's console events and its lock, under Wine: the test flavour
// zvpupdate-test.exe (the shipped console host over a simulated drive whose
// save takes a few seconds) started on this test's console, its output
// read through pipes, and the dialog program ZvpUpdater.exe under the robot.
//
// What Wine 8 delivers: GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) reaches
// every process of the console (as a SIGINT, which Wine turns into a
// CTRL_C_EVENT for the process's handlers); CTRL_BREAK_EVENT it refuses
// (ERROR_INVALID_HANDLE), and a Ctrl-Break key written to the console's
// input is read as a key. So Ctrl-Break comes as Windows brings every console
// event: a thread of the process started at its console control routine.
// A close of the console Wine does not tell its processes at all: it ends
// them at once, exit code 0, their handlers never called. So a close, too,
// comes through the control routine; the process's end once its handler
// has returned, the system's part, the test plays.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "robot/win/Paths.h"
#include "tests/app/win/ProgramRun.h"
#include "tests/catalogue/ZvpFixtures.h"

namespace {

using namespace program_test;
using namespace robot;

constexpr DWORD kWait = 20000;  // the bound of every wait
// A process ended by Ctrl-C, as Wine reports it to GetExitCodeProcess (a
// Unix shell that started it sees the low byte, 58).
constexpr DWORD kControlCExit = 0xC000013Au;
const char* const kHeldLine =
    "zvpupdate: the firmware is being written; stopping once the drive has saved it";
const char* const kSaving = "saving firmware on the drive";
const char* const kUpdated = "E: Firmware has been updated successfully.";
const char* const kRefused = "E: another updater is running";
// The drive whose save the events fall into.
const wchar_t* const kSlowDrive = L"E:,save=3000";

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// What a program writes to a pipe, read on a thread of its own, its CRs
// dropped.
class CPipeText {
public:
    CPipeText()
    {
        InitializeCriticalSection(&m_lock);
        m_changed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        if (CreatePipe(&m_read, &m_write, &inherited, 0))
            SetHandleInformation(m_read, HANDLE_FLAG_INHERIT, 0);
    }
    ~CPipeText()
    {
        CloseWriteEnd();
        if (m_thread != nullptr) {
            WaitForSingleObject(m_thread, kWait);
            CloseHandle(m_thread);
        }
        CloseHandle(m_read);
        CloseHandle(m_changed);
        DeleteCriticalSection(&m_lock);
    }
    CPipeText(const CPipeText&) = delete;
    CPipeText& operator=(const CPipeText&) = delete;

    HANDLE WriteEnd() const { return m_write; }
    // Once the program holds the write end: the pipe ends when it ends.
    void StartReading()
    {
        CloseWriteEnd();
        m_thread = CreateThread(nullptr, 0, Read, this, 0, nullptr);
    }
    // Whether part shows count times within timeout ms.
    bool WaitFor(const std::string& part, size_t count = 1, DWORD timeout = kWait)
    {
        const DWORD start = GetTickCount();
        while (Count(Text(), part) < count) {
            const DWORD spent = GetTickCount() - start;
            if (spent >= timeout || m_thread == nullptr)
                return false;
            WaitForSingleObject(m_changed, timeout - spent);
        }
        return true;
    }
    // Everything, once the program and all that inherited the pipe are gone.
    std::string All()
    {
        if (m_thread != nullptr)
            WaitForSingleObject(m_thread, kWait);
        return Text();
    }
    std::string Text()
    {
        EnterCriticalSection(&m_lock);
        const std::string text = m_text;
        LeaveCriticalSection(&m_lock);
        return text;
    }

private:
    void CloseWriteEnd()
    {
        if (m_write != nullptr)
            CloseHandle(m_write);
        m_write = nullptr;
    }
    static DWORD WINAPI Read(void* self)
    {
        CPipeText& pipe = *static_cast<CPipeText*>(self);
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(pipe.m_read, buffer, sizeof buffer, &got, nullptr) && got != 0) {
            EnterCriticalSection(&pipe.m_lock);
            for (DWORD i = 0; i < got; ++i) {
                if (buffer[i] != '\r')
                    pipe.m_text += buffer[i];
            }
            LeaveCriticalSection(&pipe.m_lock);
            SetEvent(pipe.m_changed);
        }
        SetEvent(pipe.m_changed);
        return 0;
    }

    HANDLE m_read = nullptr;
    HANDLE m_write = nullptr;
    HANDLE m_thread = nullptr;
    HANDLE m_changed = nullptr;
    CRITICAL_SECTION m_lock;
    std::string m_text;
};

// The Ctrl-C this test sends goes to the whole console, this process too:
// it carries on. (SetConsoleCtrlHandler(NULL, TRUE) would do the same, but
// a child inherits it and would never see a Ctrl-C.)
BOOL WINAPI CarryOn(DWORD event)
{
    return event == CTRL_C_EVENT;
}

// A console of this test's own, which the updaters it starts share. Under
// Wine a program started from a Unix shell without a terminal has none.
// Made before any pipe: the console's own process inherits what is
// inheritable then, and would hold a pipe open after its program ended.
struct CSharedConsole {
    CSharedConsole()
    {
        static bool shared = false;
        if (shared)
            return;
        const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
        FreeConsole();
        EXPECT_TRUE(AllocConsole()) << "error " << GetLastError();
        // The test's own output stays where ctest reads it.
        SetStdHandle(STD_OUTPUT_HANDLE, output);
        SetStdHandle(STD_ERROR_HANDLE, error);
        EXPECT_TRUE(SetConsoleCtrlHandler(CarryOn, TRUE));
        shared = true;
    }
};

// A folder of the test's own with the drive's firmware file in it.
std::wstring FirmwareFolder(const std::wstring& name)
{
    const std::wstring folder = FreshFolder(name);
    const std::vector<uint8_t> file = zvp_fixtures::DadFile(std::vector<uint8_t>(256 * 1024, 'Z'), 32768);
    std::ofstream(ToCodePage(folder + L"RX-318K-P_DAD.ZVP"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return folder;
}

// zvpupdate-test.exe in folder on the machine, on this test's console, its
// output and errors read apart.
struct CUpdaterRun {
    CSharedConsole console;
    CPipeText output;
    CPipeText errors;
    CProcess process;  // ended first, so that the pipes end

    bool Start(const std::wstring& folder, const std::wstring& machine, const std::wstring& arguments)
    {
        CLaunch launch;
        launch.program = FromHostPath(GetEnvironment("ZVP_ZVPUPDATE_TEST"));
        launch.arguments = arguments;
        launch.currentDir = folder;
        launch.environment = {{L"ZVP_TEST_DRIVES", machine}};
        launch.standardOutput = output.WriteEnd();
        launch.standardError = errors.WriteEnd();
        const bool started = process.Start(launch);
        output.StartReading();
        errors.StartReading();
        EXPECT_TRUE(started) << process.Error();
        return started;
    }
    // The exit code; 0xFFFF when it did not end in time.
    DWORD End()
    {
        DWORD code = 0xFFFF;
        EXPECT_TRUE(process.WaitForExit(code, kWait)) << "still running; said: " << output.Text()
                                                      << errors.Text();
        return code;
    }
    std::string Said() { return output.All() + errors.All(); }
};

// The console control routine every process has, where the system starts
// a thread to bring it an event. The same address in every process: the
// system's libraries are loaded where they are in this one.
LPTHREAD_START_ROUTINE ControlRoutine()
{
    for (const char* library : {"kernelbase.dll", "kernel32.dll"}) {
        if (HMODULE module = GetModuleHandleA(library)) {
            if (FARPROC routine = GetProcAddress(module, "CtrlRoutine"))
                return reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(routine));
        }
    }
    return nullptr;
}

bool SendCtrlC(const CProcess&)
{
    return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != FALSE;
}

// A thread of the process started at its console control routine with
// event, as the system brings one; null when none could be started.
HANDLE StartControlThread(const CProcess& process, DWORD event)
{
    const LPTHREAD_START_ROUTINE routine = ControlRoutine();
    if (routine == nullptr)
        return nullptr;
    return CreateRemoteThread(process.GetHandle(), nullptr, 0, routine,
                              reinterpret_cast<void*>(static_cast<DWORD_PTR>(event)), 0, nullptr);
}

bool SendCtrlBreak(const CProcess& process)
{
    const HANDLE thread = StartControlThread(process, CTRL_BREAK_EVENT);
    if (thread == nullptr)
        return false;
    CloseHandle(thread);
    return true;
}

// Each request to stop during the save is answered with one line and held;
// the save completes and is told, then the process ends as Ctrl-C ends one.
TEST(HeldEvents, EachIsAnsweredWithOneLineAndTheSaveCompletesFirst)
{
    const struct {
        const char* name;
        bool (*send)(const CProcess&);
    } kEvents[] = {{"Ctrl-C", SendCtrlC}, {"Ctrl-Break", SendCtrlBreak}};
    const std::wstring folder = FirmwareFolder(L"held");
    for (const auto& e : kEvents) {
        SCOPED_TRACE(e.name);
        CUpdaterRun run;
        ASSERT_TRUE(run.Start(folder, kSlowDrive, L"update --yes"));
        ASSERT_TRUE(run.output.WaitFor(kSaving)) << run.output.Text();
        for (size_t sent = 1; sent <= 2; ++sent) {
            ASSERT_TRUE(e.send(run.process)) << "error " << GetLastError();
            EXPECT_TRUE(run.errors.WaitFor(kHeldLine, sent)) << run.errors.Text();
        }
        EXPECT_EQ(run.End(), kControlCExit);
        const std::string output = run.output.All();
        const std::string errors = run.errors.All();
        EXPECT_EQ(Count(errors, kHeldLine), 2u) << errors;
        EXPECT_NE(output.find(kUpdated), std::string::npos) << output;
        EXPECT_LT(output.find(kSaving), output.find(kUpdated)) << output;
    }
}

// A close during the save: the held line, and the handler, after whose
// return the system ends the process, returns only once the save has
// completed and been told. (Wine itself brings no close: see above.)
TEST(HeldEvents, CloseWaitsInItsHandlerUntilTheSaveIsTold)
{
    CUpdaterRun run;
    ASSERT_TRUE(run.Start(FirmwareFolder(L"close"), kSlowDrive, L"update --yes"));
    ASSERT_TRUE(run.output.WaitFor(kSaving)) << run.output.Text();
    const HANDLE thread = StartControlThread(run.process, CTRL_CLOSE_EVENT);
    ASSERT_NE(thread, nullptr) << "error " << GetLastError();
    EXPECT_TRUE(run.errors.WaitFor(kHeldLine)) << run.errors.Text();
    const DWORD handled = WaitForSingleObject(thread, kWait);
    CloseHandle(thread);
    ASSERT_EQ(handled, WAIT_OBJECT_0) << "the handler never returned: " << run.output.Text();
    // The system's part: it ends the process now. Until then it waits.
    EXPECT_TRUE(run.process.IsRunning());
    TerminateProcess(run.process.GetHandle(), 1);
    const std::string output = run.output.All();
    EXPECT_NE(output.find(kUpdated), std::string::npos) << output;
    EXPECT_EQ(Count(run.errors.All(), kHeldLine), 1u) << run.errors.Text();
}

// The dialog program's single-instance mutex is the updaters' lock: while
// zvpupdate.exe updates, a second one and the dialog program are refused
// as the dialog program refuses a second instance of itself; afterwards
// the drive is free again.
TEST(SecondUpdater, IsRefusedWhileOneDownloads)
{
    const std::wstring folder = FirmwareFolder(L"downloading");
    CUpdaterRun first;
    ASSERT_TRUE(first.Start(folder, L"E:,save=8000", L"update --yes"));
    ASSERT_TRUE(first.output.WaitFor(kSaving)) << first.output.Text();

    CUpdaterRun second;
    ASSERT_TRUE(second.Start(folder, L"E:", L"check"));
    EXPECT_EQ(second.End(), 1u);
    EXPECT_NE(second.Said().find(kRefused), std::string::npos) << second.Said();

    const CProgramResult dialog = RunProgram(Launch(ShippedProgram()), "dialog program");
    EXPECT_TRUE(dialog.ended);
    EXPECT_EQ(dialog.exitCode, 1u);
    EXPECT_TRUE(dialog.dialogs.empty());
    ASSERT_EQ(dialog.boxes.size(), 1u);
    EXPECT_EQ(dialog.boxes[0].info.caption, L"ZvpUpdater");
    EXPECT_EQ(dialog.boxes[0].info.text, L"Other updater is already running.");
    EXPECT_STREQ(SystemIconName(dialog.boxes[0].info.icon), "error");
    EXPECT_EQ(dialog.boxes[0].info.ButtonIds(), std::vector<int>{IDOK});

    // Both were refused while the first still updated.
    EXPECT_TRUE(first.process.IsRunning()) << "the first ended before both were refused";
    EXPECT_EQ(first.End(), 0u);
    EXPECT_NE(first.output.All().find(kUpdated), std::string::npos);

    CUpdaterRun after;
    ASSERT_TRUE(after.Start(folder, L"E:", L"check"));
    EXPECT_EQ(after.End(), 0u) << after.Said();
}

TEST(SecondUpdater, IsRefusedWhileTheDialogProgramRuns)
{
    // The dialog program waits at its consent dialog.
    CProcess dialog;
    const CProgramResult holding = RunProgram(Launch(ShippedProgram()), "holding", &dialog, L"consent");
    ASSERT_EQ(holding.dialogs, std::vector<std::string>{"consent"});
    ASSERT_TRUE(dialog.IsRunning());

    const std::wstring folder = FirmwareFolder(L"dialog");
    CUpdaterRun refused;
    ASSERT_TRUE(refused.Start(folder, L"E:", L"update --yes"));
    EXPECT_EQ(refused.End(), 1u);
    const std::string said = refused.Said();
    EXPECT_NE(said.find(kRefused), std::string::npos) << said;
    EXPECT_EQ(said.find("sending"), std::string::npos) << "the download started: " << said;

    // Once the dialog program has ended, the update runs.
    const std::vector<HWND> windows = dialog.Windows();
    ASSERT_EQ(windows.size(), 1u);
    PostCommand(windows[0], IDCANCEL);
    DWORD code = 0xFFFF;
    ASSERT_TRUE(dialog.WaitForExit(code));
    EXPECT_EQ(code, 1u);
    CUpdaterRun after;
    ASSERT_TRUE(after.Start(folder, L"E:", L"update --yes"));
    EXPECT_EQ(after.End(), 0u) << after.Said();
    EXPECT_NE(after.output.All().find(kUpdated), std::string::npos);
}

}  // namespace
