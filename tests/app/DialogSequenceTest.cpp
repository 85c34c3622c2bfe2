// The dialog sequence after start-up's checks, and the restart of Windows,
// over fake dialogs and fake restart calls: start-up runs the sequence from
// the platform's RunAfterChecks, as the program does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/UpdaterAppCore.h"
#include "framework/ExitCode.h"
#include "framework/MessageBoxType.h"
#include "tests/app/FakeStartupPlatform.h"

namespace {

using Events = std::vector<std::string>;

// A dialog's showing: the result it ends with, and the exit code it leaves
// (the main dialog sets it; -1 leaves it as it was).
struct Showing {
    int result;
    int exitCode = -1;
};

// The two dialogs, each showing taken from its script in turn; the order of
// the showings goes to the shared log.
class CFakeDialogs : public CSequenceDialogs {
public:
    CFakeDialogs(Events& log, std::vector<Showing> consent, std::vector<Showing> main)
        : m_log(log), m_consent(std::move(consent)), m_main(std::move(main))
    {
    }
    int RunConsentDialog() override { return Show("consent", m_consent, m_nConsent); }
    int RunMainDialog() override { return Show("main", m_main, m_nMain); }

    bool AllShown() const { return m_nConsent == m_consent.size() && m_nMain == m_main.size(); }

private:
    int Show(const char* name, const std::vector<Showing>& script, size_t& next)
    {
        m_log.push_back(name);
        if (next >= script.size()) {
            ADD_FAILURE() << "one " << name << " dialog too many";
            return kIdCancel;
        }
        const Showing& showing = script[next++];
        if (showing.exitCode >= 0)
            g_exitCode = showing.exitCode;
        return showing.result;
    }

    Events& m_log;
    std::vector<Showing> m_consent, m_main;
    size_t m_nConsent = 0, m_nMain = 0;
};

// The restart calls as Windows answers them, one log line per call with its
// arguments. Nothing is restarted.
class CFakeRestartCalls : public CRestartCalls {
public:
    static constexpr uintptr_t kToken = 0x5A5A;
    static constexpr uint32_t kShutdownLuid = 19;  // SE_SHUTDOWN_PRIVILEGE
    static constexpr uint32_t kInvalidHandle = 6;  // ERROR_INVALID_HANDLE

    explicit CFakeRestartCalls(Events& log) : m_log(log) {}

    BOOL tokenOpens = TRUE;
    uint32_t errorAfterAdjust = 0;  // with a token; without one, kInvalidHandle
    BOOL restartAccepted = TRUE;

    BOOL OpenProcessToken(uint32_t access, void*& token) override
    {
        m_log.push_back("OpenProcessToken " + Hex(access));
        token = tokenOpens ? reinterpret_cast<void*>(kToken) : nullptr;
        m_lastError = tokenOpens ? 0 : 5;  // ERROR_ACCESS_DENIED
        return tokenOpens;
    }
    BOOL LookupPrivilegeValueA(const char* name, CPrivilegeId& id) override
    {
        m_log.push_back("LookupPrivilegeValueA " + std::string(name));
        id.m_dwLowPart = kShutdownLuid;
        id.m_lHighPart = 0;
        m_lastError = 0;
        return TRUE;
    }
    BOOL AdjustTokenPrivileges(void* token, const CPrivilegeId& id, uint32_t attributes) override
    {
        const bool ours = token == reinterpret_cast<void*>(kToken);
        m_log.push_back(std::string("AdjustTokenPrivileges ") + (ours ? "token" : "null") +
                        " luid " + std::to_string(id.m_dwLowPart) + "." +
                        std::to_string(id.m_lHighPart) + " " + Hex(attributes));
        // It succeeds also when it assigns nothing; only the last error tells.
        m_lastError = ours ? errorAfterAdjust : kInvalidHandle;
        return ours;
    }
    uint32_t GetLastError() override
    {
        m_log.push_back("GetLastError");
        return m_lastError;
    }
    BOOL ExitWindowsEx(unsigned flags, uint32_t reason) override
    {
        m_log.push_back("ExitWindowsEx " + Hex(flags) + " " + std::to_string(reason));
        return restartAccepted;
    }

private:
    static std::string Hex(uint32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", value);
        return text;
    }

    Events& m_log;
    uint32_t m_lastError = 0;
};

const Events kRestartCalls = {
    "OpenProcessToken 0x28",
    "LookupPrivilegeValueA SeShutdownPrivilege",
    "AdjustTokenPrivileges token luid 19.0 0x2",
    "GetLastError",
    "ExitWindowsEx 0x12 0",
};

// Start-up over a fake platform whose RunAfterChecks runs the sequence.
struct CSequenceRun {
    CFakeStartupPlatform platform;
    CUpdaterAppCore app;
    Events log;  // the dialogs shown and the restart calls, in order
    CFakeRestartCalls calls{log};

    // The exit code the process would end with.
    int Run(CFakeDialogs& dialogs)
    {
        g_exitCode = 0;
        platform.afterChecks = [&] { app.RunDialogSequence(dialogs, calls); };
        app.RunStartup(platform);
        return app.RunExit();
    }
};

TEST(DialogSequence, ActsOnEachDialogsResult)
{
    const Events restart = kRestartCalls;
    const auto then = [](Events events, const Events& more) {
        events.insert(events.end(), more.begin(), more.end());
        return events;
    };
    struct Case {
        const char* name;
        std::vector<Showing> consent;
        std::vector<Showing> main;
        Events log;
        int exitCode;
    };
    const Case cases[] = {
        {"Don't Agree", {{kIdCancel}}, {}, {"consent"}, 1},
        {"Agree, then Exit", {{kIdOk}}, {{kIdCancel, 1}}, {"consent", "main"}, 1},
        {"Agree, update done, restart declined", {{kIdOk}}, {{kIdCancel, 0}},
         {"consent", "main"}, 0},
        {"Agree, update done, restart accepted", {{kIdOk}}, {{kIdOk, 0}},
         then({"consent", "main"}, restart), 0},
        {"Back, then Don't Agree", {{kIdOk}, {kIdCancel}}, {{kIdBack, 0}},
         {"consent", "main", "consent"}, 1},
        {"Back twice, then a restart", {{kIdOk}, {kIdOk}, {kIdOk}},
         {{kIdBack, 1}, {kIdBack}, {kIdOk, 0}},
         then({"consent", "main", "consent", "main", "consent", "main"}, restart), 0},
        // A consent dialog that cannot be shown counts as accepted only if
        // the main dialog then opens; a main dialog that cannot be shown
        // is a failure, whatever the code was before.
        {"consent dialog not shown", {{-1}}, {{kIdCancel, 1}}, {"consent", "main"}, 1},
        {"consent dialog not shown, update done", {{-1}}, {{kIdCancel, 0}},
         {"consent", "main"}, 0},
        {"main dialog not shown", {{kIdOk}}, {{-1}}, {"consent", "main"}, 1},
        {"neither dialog shown", {{-1}}, {{-1}}, {"consent", "main"}, 1},
        {"main dialog not shown after Back and an update", {{kIdOk}, {kIdOk}},
         {{kIdBack, 0}, {-1}}, {"consent", "main", "consent", "main"}, 1},
        {"main dialog with another result", {{kIdOk}}, {{kIdYes}}, {"consent", "main"}, 0},
    };
    for (const Case& c : cases) {
        CSequenceRun run;
        CFakeDialogs dialogs(run.log, c.consent, c.main);
        EXPECT_EQ(run.Run(dialogs), c.exitCode) << c.name;
        EXPECT_EQ(run.log, c.log) << c.name;
        EXPECT_TRUE(dialogs.AllShown()) << c.name;
        EXPECT_TRUE(run.platform.boxes.empty()) << c.name;
    }
}

TEST(DialogSequence, RestartShowsAMessageForEachStepThatFails)
{
    const std::string token = "NG OpenProcessToken while restar your system.";
    const std::string privilege = "NG AdjustTokenPrivileges while restart your system.";
    const std::string refused = "NG ExitWindowsEx on Win2K or WinXP.";
    struct Case {
        const char* name;
        BOOL tokenOpens;
        uint32_t errorAfterAdjust;
        BOOL restartAccepted;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"restart requested", TRUE, 0, TRUE, {}},
        {"token cannot be opened", FALSE, 0, TRUE, {token, privilege}},
        {"privilege not held", TRUE, kErrorNotAllAssigned, TRUE, {privilege}},
        {"Windows refuses", TRUE, 0, FALSE, {refused}},
        {"without the privilege Windows refuses", TRUE, kErrorNotAllAssigned, FALSE,
         {privilege, refused}},
        {"everything fails", FALSE, 0, FALSE, {token, privilege, refused}},
    };
    for (const Case& c : cases) {
        CSequenceRun run;
        run.calls.tokenOpens = c.tokenOpens;
        run.calls.errorAfterAdjust = c.errorAfterAdjust;
        run.calls.restartAccepted = c.restartAccepted;
        CFakeDialogs dialogs(run.log, {{kIdOk}}, {{kIdOk, 0}});
        EXPECT_EQ(run.Run(dialogs), 0) << c.name << ": the exit code stays";

        std::vector<std::string> messages;
        for (const CFakeStartupPlatform::Box& box : run.platform.boxes) {
            messages.push_back(box.text);
            EXPECT_EQ(box.type, kBoxIconQuestion | kBoxOk) << c.name << ": " << box.text;
        }
        EXPECT_EQ(messages, c.messages) << c.name;
        // Every step runs, whatever failed before it, and the restart is
        // asked for once.
        Events calls(run.log.begin() + 2, run.log.end());
        Events expected = kRestartCalls;
        if (!c.tokenOpens)
            expected[2] = "AdjustTokenPrivileges null luid 19.0 0x2";
        EXPECT_EQ(calls, expected) << c.name;
    }
}

}  // namespace
