/*
 * Starts one program, watches it through its process handle and makes sure it ends. A CProcess
 * starts at most one process; the handle stays open until the destructor, and the other methods
 * work from it or from the process id. Dismiss asks the windows to close in three rounds before it
 * terminates the process, and the destructor uses it for a process that is still running, so
 * destroying the object can take several seconds.
 */
#include "robot/win/Process.h"

#include <algorithm>
#include <map>

namespace robot {

namespace {

// Names compare without case, as Windows compares variable names.
struct CNameLess {
    // "Path" and "PATH" count as one key, so a launch's variable replaces the test's whatever its
    // case.
    bool operator()(const std::wstring& a, const std::wstring& b) const
    {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    }
};

// 9 is the length of the prefix, so the rest of the name does not matter.
bool IsSeam(const std::wstring& name)
{
    return _wcsnicmp(name.c_str(), L"ZVP_TEST_", 9) == 0;
}

// The test's environment with the launch's variables, as a sorted block.
std::wstring MakeEnvironmentBlock(const CLaunch& launch)
{
    std::map<std::wstring, std::wstring, CNameLess> variables;
    std::vector<std::wstring> hidden;  // "=C:=C:\..." entries: kept as they are
    if (wchar_t* current = GetEnvironmentStringsW()) {
        // The entries follow one another, each ended by a zero; an empty entry ends the block.
        for (const wchar_t* p = current; *p != L'\0'; p += wcslen(p) + 1) {
            const std::wstring entry(p);
            // The search skips the first character, which in a hidden entry is itself '='.
            // "PATH=C:\x=y" splits at 4 into PATH and "C:\x=y".
            const size_t equals = entry.find(L'=', 1);
            if (entry[0] == L'=' || equals == std::wstring::npos) {
                hidden.push_back(entry);
                continue;
            }
            const std::wstring name = entry.substr(0, equals);
            if (!IsSeam(name))
                variables[name] = entry.substr(equals + 1);
        }
        FreeEnvironmentStringsW(current);
    }
    // Applied after the test's own variables, so these win, and not filtered by IsSeam, so seams
    // get through from here.
    for (const auto& variable : launch.environment)
        variables[variable.first] = variable.second;

    std::wstring block;
    for (const std::wstring& entry : hidden)
        block += entry + L'\0';
    for (const auto& variable : variables)
        block += variable.first + L'=' + variable.second + L'\0';
    // One more zero ends the block: A=1 and B=2 become "A=1\0B=2\0\0".
    block += L'\0';
    return block;
}

}  // namespace

CProcess::~CProcess()
{
    if (m_process != nullptr) {
        if (IsRunning())
            Dismiss();
        CloseHandle(m_process);
    }
}

bool CProcess::Start(const CLaunch& launch)
{
    if (m_process != nullptr) {
        m_error = "already started";
        return false;
    }
    std::wstring commandLine = L"\"" + launch.program + L"\"";
    if (!launch.arguments.empty())
        commandLine += L" " + launch.arguments;
    std::wstring environment = MakeEnvironmentBlock(launch);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    const bool redirected = launch.standardOutput != nullptr || launch.standardError != nullptr;
    if (redirected) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = launch.standardOutput;
        startup.hStdError = launch.standardError;
    }
    PROCESS_INFORMATION info = {};
    // CreateProcessW may write into the command line, so it gets a buffer of its own. Handles are
    // inherited only when output is redirected, and the flag says that the environment block is
    // UTF-16.
    if (!CreateProcessW(launch.program.c_str(), &commandLine[0], nullptr, nullptr, redirected,
                        CREATE_UNICODE_ENVIRONMENT, &environment[0],
                        launch.currentDir.empty() ? nullptr : launch.currentDir.c_str(), &startup,
                        &info)) {
        m_error = "CreateProcess failed with error " + std::to_string(GetLastError());
        return false;
    }
    // The thread goes on without this handle. The process handle is kept, which also keeps Windows
    // from giving the id to another process while this object uses it.
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_processId = info.dwProcessId;
    return true;
}

bool CProcess::IsRunning() const
{
    return m_process != nullptr && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

bool CProcess::WaitForExit(DWORD& exitCode, DWORD timeout)
{
    // Also false when nothing was started; exitCode is then left as it was.
    if (m_process == nullptr || WaitForSingleObject(m_process, timeout) != WAIT_OBJECT_0)
        return false;
    return GetExitCodeProcess(m_process, &exitCode) != FALSE;
}

std::vector<HWND> CProcess::Windows() const
{
    CWindowQuery query;
    query.processId = m_processId;
    return m_processId != 0 ? ListWindows(query) : std::vector<HWND>();
}

bool CProcess::Dismiss()
{
    if (!IsRunning())
        return true;
    // Round 0 posts IDCANCEL, round 1 IDOK, round 2 WM_CLOSE, each followed by up to a second's
    // wait. The windows are listed anew each round, since an answer can close one and open
    // another.
    for (UINT attempt = 0; attempt < 3 && IsRunning(); ++attempt) {
        for (HWND window : Windows()) {
            if (attempt == 2)
                PostMessageW(window, WM_CLOSE, 0, 0);
            else
                PostCommand(window, attempt == 0 ? IDCANCEL : IDOK);
        }
        if (WaitForSingleObject(m_process, 1000) == WAIT_OBJECT_0)
            return true;
    }
    TerminateProcess(m_process, 0xDEAD);
    // TerminateProcess only starts the ending, so wait for the process to be gone.
    WaitForSingleObject(m_process, 5000);
    return false;
}

}  // namespace robot
