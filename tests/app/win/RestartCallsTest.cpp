// The restart's Win32 calls under Wine, ExitWindowsEx replaced so that
// nothing is restarted: the shutdown privilege enabled on the process token
// as Windows does it, and the restart asked for once.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "app/UpdaterAppCore.h"
#include "app/win/RestartCalls.h"
#include "tests/app/FakeStartupPlatform.h"

namespace {

// The Win32 calls with the restart request counted instead of made.
class CNoRestartCalls : public CWin32RestartCalls {
public:
    BOOL ExitWindowsEx(unsigned flags, uint32_t reason) override
    {
        // Keeping the flags lets a test check both how many requests came and what each asked for.
        requests.push_back(flags);
        EXPECT_EQ(reason, 0u);
        return TRUE;
    }
    std::vector<unsigned> requests;
};

// Whether the token holds the privilege enabled.
bool IsEnabled(HANDLE token, const LUID& privilege)
{
    DWORD size = 0;
    // With no buffer the call fails but reports the size needed, as the privilege list varies in
    // length.
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size))
        return false;
    const auto* list = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < list->PrivilegeCount; ++i) {
        const LUID_AND_ATTRIBUTES& entry = list->Privileges[i];
        if (entry.Luid.LowPart == privilege.LowPart && entry.Luid.HighPart == privilege.HighPart)
            return (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    // A privilege that the token lacks counts as not enabled.
    return false;
}

TEST(Win32RestartCalls, EnableTheShutdownPrivilegeOfTheProcessToken)
{
    CNoRestartCalls calls;
    void* token = nullptr;
    ASSERT_TRUE(calls.OpenProcessToken(kRestartTokenAccess, token));
    ASSERT_NE(token, nullptr);

    CPrivilegeId shutdown;
    EXPECT_TRUE(calls.LookupPrivilegeValueA(kShutdownPrivilegeName, shutdown));
    LUID expected = {};
    // The LUID is asked of Windows directly, so both halves that the wrapper hands back are
    // compared with an independent value.
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &expected));
    EXPECT_EQ(shutdown.m_dwLowPart, expected.LowPart);
    EXPECT_EQ(shutdown.m_lHighPart, expected.HighPart);

    EXPECT_TRUE(calls.AdjustTokenPrivileges(token, shutdown, kPrivilegeEnabled));
    // AdjustTokenPrivileges can return TRUE though it assigned nothing; the last error tells the
    // two apart, so it is read right after the call.
    EXPECT_EQ(calls.GetLastError(), 0u) << "Wine's user holds the privilege";
    EXPECT_TRUE(IsEnabled(token, expected));
    CloseHandle(token);
}

TEST(Win32RestartCalls, WithoutATokenThePrivilegeStepFailsAndSaysSo)
{
    CNoRestartCalls calls;
    CPrivilegeId shutdown;
    // The result goes unchecked here, since the null token is what must make the next step fail.
    calls.LookupPrivilegeValueA(kShutdownPrivilegeName, shutdown);
    EXPECT_FALSE(calls.AdjustTokenPrivileges(nullptr, shutdown, kPrivilegeEnabled));
    EXPECT_EQ(calls.GetLastError(), static_cast<uint32_t>(ERROR_INVALID_HANDLE));
}

TEST(Win32RestartCalls, RestartWindowsOverThemShowsNothingAndAsksOnce)
{
    CFakeStartupPlatform platform;
    CUpdaterAppCore app;
    CNoRestartCalls calls;
    // The hook is set before RunStartup and holds references, so app and calls must outlive the
    // run.
    platform.afterChecks = [&] { app.RestartWindows(calls); };
    app.RunStartup(platform);
    app.RunExit();
    EXPECT_TRUE(platform.boxes.empty()) << "token, privilege and request all succeed";
    // Comparing whole vectors checks count and flags together: one entry, 0x02 | 0x10 = 0x12.
    EXPECT_EQ(calls.requests, std::vector<unsigned>{EWX_REBOOT | EWX_FORCEIFHUNG});
}

}  // namespace
