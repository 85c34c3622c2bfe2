// The framework's message box, shown by a thread of this process and read
// by the robot: caption, icon and buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "framework/win/MessageBox.h"
#include "framework/win/WinApp.h"
#include "robot/win/Capture.h"
#include "robot/win/MessageBoxReader.h"
#include "tests/robot/win/TestName.h"

namespace {

using namespace robot;

// Carries the box type into the thread and the pressed button out of it. It lives on the stack of
// ShowAndRead, which therefore waits for the thread before returning.
struct CBoxCall {
    UINT type = MB_OK;
    int result = 0;
    DWORD threadId = 0;
    HANDLE thread = nullptr;

    static DWORD WINAPI Run(void* param)
    {
        auto* self = static_cast<CBoxCall*>(param);
        // Blocks until the box is answered, so it needs a thread of its own while the test reads
        // the box.
        self->result = AfxMessageBox("Framework box text", self->type);
        return 0;
    }
};

// Shows AfxMessageBox(text, type) on a thread, reads it, answers it.
CMessageBoxInfo ShowAndRead(UINT type, int answer, int* result = nullptr)
{
    CBoxCall call;
    call.type = type;
    call.thread = CreateThread(nullptr, 0, CBoxCall::Run, &call, 0, &call.threadId);
    CMessageBoxInfo info;
    HWND box = WaitForThreadMessageBox(call.threadId);
    EXPECT_NE(box, nullptr);
    if (box != nullptr) {
        EXPECT_TRUE(ReadMessageBox(box, info));
        // The type in the name tells the pictures of one test apart when it shows several boxes.
        SaveScreenshot(box, CurrentTestName("type" + std::to_string(type)));
        // The answer has to be the id of a button the box has, as IDNO is for MB_YESNO.
        PostCommand(box, answer);
    }
    // The thread stores the result only after the box has closed, so the wait comes before the
    // result is read.
    WaitForSingleObject(call.thread, kDefaultWait);
    CloseHandle(call.thread);
    if (result != nullptr)
        *result = call.result;
    return info;
}

TEST(FrameworkMessageBox, CaptionIsTheProgramBaseNameWithoutAnApplication)
{
    // The fallback caption appears only while no CWinApp exists, so other tests must not leave one
    // alive.
    ASSERT_EQ(AfxGetApp(), nullptr);
    const CMessageBoxInfo info = ShowAndRead(MB_OK | MB_ICONERROR, IDOK);
    EXPECT_EQ(info.caption, L"framework_ui_win_tests");
    EXPECT_EQ(info.text, L"Framework box text");
    EXPECT_STREQ(SystemIconName(info.icon), "error");
}

TEST(FrameworkMessageBox, CaptionIsTheApplicationTitle)
{
    // A local object: it is the application for this test only and is unregistered at the end.
    CWinApp app("Title Of The App");
    const CMessageBoxInfo info = ShowAndRead(MB_OK | MB_ICONERROR, IDOK);
    EXPECT_EQ(info.caption, L"Title Of The App");
}

TEST(FrameworkMessageBox, ATypeWithoutAnIconGetsTheExclamation)
{
    int result = 0;
    CMessageBoxInfo info = ShowAndRead(MB_OK, IDOK, &result);
    EXPECT_STREQ(SystemIconName(info.icon), "warning");
    EXPECT_EQ(info.ButtonIds(), std::vector<int>{IDOK});
    EXPECT_EQ(result, IDOK);

    // Other buttons show that the default icon is added to the given type and does not replace its
    // button bits.
    info = ShowAndRead(MB_YESNO, IDNO, &result);
    EXPECT_STREQ(SystemIconName(info.icon), "warning");
    EXPECT_EQ(info.ButtonIds(), (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(result, IDNO);
}

TEST(FrameworkMessageBox, AGivenIconIsKept)
{
    EXPECT_STREQ(SystemIconName(ShowAndRead(MB_OK | MB_ICONQUESTION, IDOK).icon), "question");
    EXPECT_STREQ(SystemIconName(ShowAndRead(MB_OK | MB_ICONINFORMATION, IDOK).icon), "information");
}

}  // namespace
