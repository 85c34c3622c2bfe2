// The framework's application layer in-process: the application object run
// by AfxWinMain, its title, and strings through the current resource handle.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/CString.h"
#include "framework/win/Resources.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

namespace {

// Records what AfxWinMain does with an application object. InitInstance returns FALSE, after which
// AfxWinMain is expected to call ExitInstance and hand back its value.
class CProbeApp : public CWinApp {
public:
    explicit CProbeApp(const char* name = nullptr) : CWinApp(name) {}
    BOOL InitInstance() override
    {
        ++m_nInits;
        // Copies the text while the application runs, so the tests see the title as InitInstance
        // would find it, after any default has been filled in.
        m_strTitleSeen = m_pszAppName;
        if (m_bThrow)
            throw std::runtime_error("start-up failed");
        return FALSE;
    }
    int ExitInstance() override
    {
        ++m_nExits;
        return m_nExitCode;
    }

    int m_nInits = 0;
    int m_nExits = 0;
    int m_nExitCode = 0;
    bool m_bThrow = false;
    std::string m_strTitleSeen;
};

TEST(Application, ExitInstanceGivesTheExitCode)
{
    CProbeApp app;
    app.m_nExitCode = 7;
    // Constructing the object is enough to register it; AfxGetApp must know it before AfxWinMain
    // runs.
    ASSERT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr)), 7);
    EXPECT_EQ(app.m_nInits, 1);
    EXPECT_EQ(app.m_nExits, 1);
    EXPECT_EQ(app.m_hInstance, GetModuleHandleA(nullptr));
}

TEST(Application, TitleIsTheProgramFileBaseName)
{
    CProbeApp app;
    AfxWinMain(GetModuleHandleA(nullptr));
    // This is the base name of the test executable, so renaming that program means changing the
    // expected text here and below.
    EXPECT_EQ(app.m_strTitleSeen, "framework_win_tests");
    EXPECT_EQ(std::string(AfxGetAppName()), "framework_win_tests");
}

TEST(Application, GivenTitleIsKept)
{
    CProbeApp app("Given Title");
    AfxWinMain(GetModuleHandleA(nullptr));
    EXPECT_EQ(app.m_strTitleSeen, "Given Title");
}

TEST(Application, EscapedExceptionEndsAsAFailure)
{
    CProbeApp app;
    app.m_bThrow = true;
    // With an exit code of 0, the 1 expected below can only come from the exception path and not
    // from ExitInstance.
    app.m_nExitCode = 0;
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr)), 1);
    EXPECT_EQ(app.m_nExits, 1) << "the exit handler still runs";
}

TEST(Application, DestroyedObjectIsNoLongerTheApplication)
{
    {
        // The inner block ends the object's life, and with it the registration, before the checks.
        CProbeApp app;
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    // Without an application there is nothing to start, which counts as failure 1; the name falls
    // back to the program's base name.
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr)), 1);
    EXPECT_EQ(std::string(AfxGetAppName()), "framework_win_tests");
}

TEST(ResourceStrings, LoadStringReadsTheStringTable)
{
    CString s;
    EXPECT_TRUE(s.LoadString(IDS_ALREADY_RUNNING));
    EXPECT_EQ(std::string(s), "Other updater is already running.");
    // An id without a string must also clear the text loaded just before.
    EXPECT_FALSE(s.LoadString(999));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(ResourceStrings, FormatMessageOnAStringId)
{
    CString s;
    EXPECT_TRUE(s.FormatMessage(IDS_SEVERAL_FIRMWARE_FILES, "2", CString("RX-318K-P")));
    EXPECT_EQ(std::string(s),
              "Found 2 firmware files.\r\nYou should place one firmware file for RX-318K-P in this "
              "directory only.");
    // Its bare LF becomes CR LF, as FormatMessage does.
    EXPECT_TRUE(s.FormatMessage(IDS_REMOVE_DISC, "RX-318K-P"));
    EXPECT_EQ(std::string(s),
              "Remove the disc from the RX-318K-P and close the tray please.\r\n\r\nThen click "
              "\"YES\" to continue.");
    s = "left over";
    EXPECT_FALSE(s.FormatMessage(999u, "x"));
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
