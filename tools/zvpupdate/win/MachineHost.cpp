// The shipped zvpupdate.exe on Windows: the drives over SCSI pass-through,
// the dialog program's own single-instance mutex against a second updater,
// and the console's Ctrl-C, Ctrl-Break and close held while the firmware
// is on its way.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/UpdaterAppCore.h"
#include "device/win/SptiTransport.h"
#include "tools/zvpupdate/MachineHost.h"

namespace {

// NTSTATUS of a process ended by Ctrl-C, as the console ends one.
constexpr UINT kControlCExit = 0xC000013Au;

LONG volatile g_holding = 0;
LONG volatile g_request = 0;
HANDLE g_released = nullptr;  // set once the save has ended

// Runs on a thread of its own. A close of the console ends the process once
// this returns, so it returns only after the save has ended.
BOOL WINAPI HoldConsoleEvent(DWORD event)
{
    if (g_holding == 0)
        return FALSE;
    InterlockedCompareExchange(&g_request, static_cast<LONG>(event) + 1, 0);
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

class CWinHost : public CZvpUpdateHost {
public:
    CTransport& Transport() override { return *GetSptiTransport(); }
    std::string AccessNeeded() override
    {
        return GetLastError() == ERROR_ACCESS_DENIED ? "an administrator's rights" : "";
    }
    bool LockDrive(std::string& why) override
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
    bool OutputIsTerminal() override { return IsConsole(STD_OUTPUT_HANDLE); }
    bool InputIsTerminal() override { return IsConsole(STD_INPUT_HANDLE); }
    bool ReadLine(std::string& line) override
    {
        std::fflush(stdout);
        if (!std::getline(std::cin, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }
    void Out(const std::string& text) override
    {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
    void Err(const std::string& text) override
    {
        std::fflush(stdout);
        std::fputs(text.c_str(), stderr);
    }
    void HoldSignals() override
    {
        if (g_released == nullptr)
            g_released = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        ResetEvent(g_released);
        InterlockedExchange(&g_request, 0);
        InterlockedExchange(&g_holding, 1);
        SetConsoleCtrlHandler(HoldConsoleEvent, TRUE);
    }
    int ReleaseSignals() override
    {
        InterlockedExchange(&g_holding, 0);
        SetConsoleCtrlHandler(HoldConsoleEvent, FALSE);
        return static_cast<int>(InterlockedExchange(&g_request, 0));
    }
    void EndAsAsked(int request) override
    {
        std::fflush(stdout);
        // A close waits in its handler for this; the system then ends us.
        SetEvent(g_released);
        if (request - 1 == CTRL_CLOSE_EVENT)
            Sleep(INFINITE);
        ExitProcess(kControlCExit);
    }
    uint64_t NowMicroseconds() override
    {
        LARGE_INTEGER frequency, now;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&now);
        return static_cast<uint64_t>(now.QuadPart / frequency.QuadPart * 1000000 +
                                     now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart);
    }
    void SleepMilliseconds(unsigned milliseconds) override { Sleep(milliseconds); }

private:
    HANDLE m_mutex = nullptr;
};

}  // namespace

CZvpUpdateHost& MachineHost()
{
    static CWinHost host;
    return host;
}
