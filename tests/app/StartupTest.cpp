// Start-up over a fake platform: the steps in their order, the four
// refusals with their messages and exit codes, and the exit handler.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EntryListMessage.h"
#include "app/UpdaterAppCore.h"
#include "framework/ExitCode.h"
#include "res/resource.h"
#include "tests/app/FakeStartupPlatform.h"

namespace {

using Events = std::vector<std::string>;

// A table whose second row has a five-character revision pattern.
const ENTRY_ROW kMalformedTable[] = {
    {"KELM", "RX-318K-P", "D.A?", "RX-318K-P_DAD.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {"KELM", "RX-318K-P", "0.9A1", "RX-318K-P_DAD.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};

// One start-up and exit over a fake platform.
struct CRun {
    CFakeStartupPlatform platform;
    CUpdaterAppCore app;
    bool commandCreated = false;

    // Start-up, then the exit handler; the exit handler's result.
    int Run()
    {
        g_exitCode = 0;
        g_pCommand = nullptr;
        EXPECT_FALSE(app.RunStartup(platform)) << "start-up always returns FALSE";
        commandCreated = g_pCommand != nullptr;
        return app.RunExit();
    }
};

const Events kPassingSteps = {
    "LimitDllSearch",
    "DisableWindowsGhosting",
    "ReadVersion",
    "Enable3dControls",
    "ReadModulePath",
    "ReadSystemLanguage",
    "GetEntryTable",
    "IsAdministrator",
    "CreateInstanceMutex PreventSecondInstance",
    "CreateCommandDevice",
    "RunAfterChecks",
    "ReleaseInstanceMutex",
};
// The steps before the first check, whatever the checks find; the DLL
// search is limited before anything else can be loaded.
const Events kStepsBeforeTheChecks(kPassingSteps.begin(), kPassingSteps.begin() + 7);

TEST(Startup, PassingEveryCheckCreatesTheCommandDeviceAndEndsWithZero)
{
    CRun run;
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.platform.events, kPassingSteps);
    EXPECT_TRUE(run.platform.boxes.empty());
    EXPECT_TRUE(run.commandCreated);
    EXPECT_EQ(g_pCommand, nullptr) << "the exit handler deletes the command device";
    ASSERT_NE(run.app.m_pEntryList, nullptr);
    EXPECT_TRUE(run.app.m_pEntryList->IsUsable());
    EXPECT_EQ(run.app.m_pEntryList->GetEntries().size(), 2u);
    EXPECT_EQ(run.app.m_hInstanceMutex, run.platform.mutexHandle);
}

// Which checks fail, and what start-up must then do.
struct RefusalCase {
    const char* name;
    bool malformed;
    bool oldWindows;
    bool notAdministrator;
    bool secondInstance;
    std::string message;  // the one box shown
    Events checkSteps;    // every step after the entry list is built
};

const std::string kEntryList(kEntryListMessage);

const RefusalCase kRefusals[] = {
    {"entry list", true, false, false, false, kEntryList, {"ShowMessage"}},
    {"entry list before every other check", true, true, true, true, kEntryList, {"ShowMessage"}},
    {"Windows version", false, true, false, false, "string 103", {"LoadText 103", "ShowMessage"}},
    {"old Windows, not an administrator: only the version", false, true, true, true, "string 103",
     {"LoadText 103", "ShowMessage"}},
    {"not an administrator", false, false, true, false, "string 104",
     {"IsAdministrator", "LoadText 104", "ShowMessage"}},
    {"not an administrator, second instance: only the rights", false, false, true, true,
     "string 104", {"IsAdministrator", "LoadText 104", "ShowMessage"}},
    {"second instance", false, false, false, true, "string 105",
     {"IsAdministrator", "CreateInstanceMutex PreventSecondInstance", "LoadText 105",
      "ShowMessage", "ReleaseInstanceMutex"}},
};

TEST(Startup, EachRefusalShowsOnlyItsMessageAndEndsWithOne)
{
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        CRun run;
        if (c.malformed)
            run.platform.entryTable = kMalformedTable;
        if (c.oldWindows)
            run.platform.version = {TRUE, kPlatformWin32Nt, 4, 0};
        run.platform.administrator = !c.notAdministrator;
        run.platform.mutexExisted = c.secondInstance;

        EXPECT_EQ(run.Run(), 1);
        ASSERT_EQ(run.platform.boxes.size(), 1u);
        EXPECT_EQ(run.platform.boxes[0].text, c.message);
        EXPECT_EQ(run.platform.boxes[0].type, 0x10u) << "MB_ICONERROR | MB_OK";
        EXPECT_FALSE(run.commandCreated);
        const Events& events = run.platform.events;
        ASSERT_GE(events.size(), kStepsBeforeTheChecks.size());
        const auto checks = events.begin() + static_cast<long>(kStepsBeforeTheChecks.size());
        EXPECT_EQ(Events(events.begin(), checks), kStepsBeforeTheChecks);
        EXPECT_EQ(Events(checks, events.end()), c.checkSteps);
    }
}

// The text of the one box of a refused start.
std::string RefusalOf(CRun& run)
{
    EXPECT_EQ(run.Run(), 1);
    EXPECT_EQ(run.platform.boxes.size(), 1u);
    return run.platform.boxes.empty() ? std::string() : run.platform.boxes[0].text;
}

TEST(Startup, UnreadableVersionIsRefused)
{
    CRun run;
    run.platform.version = {FALSE, kPlatformWin32Nt, 5, 1};
    EXPECT_EQ(RefusalOf(run), "string 103");
}

TEST(Startup, RefusalTextsComeFromTheLanguageModuleButNotTheEntryListMessage)
{
    CRun oldWindows;
    oldWindows.platform.systemLanguage = "0411";
    oldWindows.platform.version = {TRUE, 1, 4, 10};
    EXPECT_EQ(RefusalOf(oldWindows), "[module] string 103");

    CRun malformed;
    malformed.platform.systemLanguage = "0411";
    malformed.platform.entryTable = kMalformedTable;
    EXPECT_EQ(RefusalOf(malformed), kEntryList);
}

TEST(Startup, ExistingMutexHandleIsKeptAndReleasedAtExit)
{
    CRun run;
    run.platform.mutexExisted = TRUE;
    EXPECT_EQ(run.Run(), 1);
    EXPECT_EQ(run.app.m_hInstanceMutex, run.platform.mutexHandle);
    EXPECT_EQ(run.platform.events.back(), "ReleaseInstanceMutex");
}

TEST(Startup, NullMutexHandleGoesOn)
{
    CRun run;
    run.platform.mutexHandle = nullptr;
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(run.commandCreated);
    EXPECT_TRUE(run.platform.boxes.empty());
    EXPECT_EQ(run.platform.events.back(), "RunAfterChecks") << "nothing to release";
}

TEST(Startup, ExitCodeSetAfterTheChecksReachesTheProcess)
{
    // What follows the checks (the dialogs) decides the code.
    struct CFailingDialogs : CFakeStartupPlatform {
        void RunAfterChecks() override { g_exitCode = 1; }
    };
    CFailingDialogs platform;
    CUpdaterAppCore app;
    g_exitCode = 0;
    EXPECT_FALSE(app.RunStartup(platform));
    EXPECT_EQ(app.RunExit(), 1);
}

TEST(EntryListMessage, IsTheCodePage932TextWithCrLf)
{
    // Independent of iconv: the first character, the line break and the end.
    const std::string text(kEntryListMessage);
    ASSERT_EQ(text.size(), 68u);
    EXPECT_EQ(text.substr(0, 2), "\x83\x47");  // katakana E
    EXPECT_EQ(text.substr(32, 4), "\x81\x42\r\n");  // ideographic full stop, CR LF
    EXPECT_EQ(text.substr(66, 2), "\x81\x42");
    // And exactly the bytes that the tests of the real program compare with.
    std::ifstream file(ZVP_ENTRY_LIST_MESSAGE_BYTES, std::ios::binary);
    ASSERT_TRUE(file.good());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), text);
}

}  // namespace
