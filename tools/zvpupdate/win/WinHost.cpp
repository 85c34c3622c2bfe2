#include "tools/zvpupdate/win/WinHost.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/UpdaterAppCore.h"

namespace {

// NTSTATUS of a process ended by Ctrl-C, as the console ends one.
constexpr UINT kControlCExit = 0xC000013Au;

// One word, so that an event is either taken while the hold lasts or
// passed on after it, never taken and then lost as the hold ends:
// kNotHolding, kHolding, or kHolding + 1 + the first event held.
constexpr LONG kNotHolding = 0;
constexpr LONG kHolding = 1;
LONG volatile g_hold = kNotHolding;
HANDLE g_released = nullptr;  // set once the save has ended

// Runs on a thread of its own. A close of the console ends the process once
// this returns, so it returns only after the save has ended.
BOOL WINAPI HoldConsoleEvent(DWORD event)
{
    const LONG asked = kHolding + 1 + static_cast<LONG>(event);
    if (InterlockedCompareExchange(&g_hold, asked, kHolding) == kNotHolding)
        return FALSE;
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), kHeldLine, static_cast<DWORD>(std::strlen(kHeldLine)),
              &written, nullptr);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(g_released, INFINITE);
    return TRUE;
}

bool IsConsole(DWORD which)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

bool CWinHost::LockDrive(std::string& why)
{
    if (m_mutex != nullptr)
        return true;
    SetLastError(ERROR_SUCCESS);
    m_mutex = CreateMutexA(nullptr, TRUE, kInstanceMutexName);
    if (m_mutex != nullptr && GetLastError() != ERROR_ALREADY_EXISTS)
        return true;  // held until the process ends
    why = "another updater is running";
    return false;
}

bool CWinHost::OutputIsTerminal()
{
    return IsConsole(STD_OUTPUT_HANDLE);
}

bool CWinHost::InputIsTerminal()
{
    return IsConsole(STD_INPUT_HANDLE);
}

bool CWinHost::ReadLine(std::string& line)
{
    std::fflush(stdout);
    if (!std::getline(std::cin, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void CWinHost::Out(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void CWinHost::Err(const std::string& text)
{
    std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
}

void CWinHost::HoldSignals()
{
    if (g_released == nullptr) {
        g_released = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        // Installed for good, passing events on while nothing is held: the
        // system calls the handlers under the lock that
        // SetConsoleCtrlHandler takes, so removing it while a close waits
        // in it would wait for that close, which waits for us.
        SetConsoleCtrlHandler(HoldConsoleEvent, TRUE);
    }
    ResetEvent(g_released);
    InterlockedExchange(&g_hold, kHolding);
}

int CWinHost::ReleaseSignals()
{
    const LONG hold = InterlockedExchange(&g_hold, kNotHolding);
    return hold > kHolding ? static_cast<int>(hold - kHolding) : 0;  // the event + 1
}

void CWinHost::EndAsAsked(int request)
{
    std::fflush(stdout);
    // A close waits in its handler for this; the system then ends us.
    SetEvent(g_released);
    if (request - 1 == CTRL_CLOSE_EVENT)
        Sleep(INFINITE);
    ExitProcess(kControlCExit);
}

uint64_t CWinHost::NowMicroseconds()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<uint64_t>(now.QuadPart / frequency.QuadPart * 1000000 +
                                 now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart);
}

void CWinHost::SleepMilliseconds(unsigned milliseconds)
{
    Sleep(milliseconds);
}
