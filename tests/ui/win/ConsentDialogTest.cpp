// The consent dialog: its template, and the dialog on real windows driven by
// the robot from a thread of its own: the agreement as the resource holds
// it, the prompt, the focus, every way to answer, and a language module
// without the agreement. The dialog in the real program: tests/app/win.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/win/Resources.h"
#include "res/resource.h"
#include "robot/win/Paths.h"
#include "robot/win/Window.h"
#include "tests/robot/win/RobotThread.h"
#include "robot/win/DialogTemplate.h"
#include "tests/ui/win/TemplateExpectations.h"
#include "tests/ui/win/TestLanguageModule.h"
#include "ui/win/ConsentDialog.h"

namespace {

using namespace robot;

// Checks the consent dialog's template, then shows the dialog for real and compares what a robot
// reads from it with the resources. ShowConsent is the shared path: it opens the dialog, copies
// its state into a CShownConsent, and only then gives the answer that closes it. The tests compare
// that copy and the dialog's result after the dialog has gone. AgreementOf reads the agreement
// straight from a module, which gives the expected text without going through the dialog.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr WORD kNoId = 0xFFFF;  // IDC_STATIC
const wchar_t kTitle[] = L"ZVP Updater[ RX-318K-P VD.AD ]";
// The blank after the last CR LF belongs to the string, and the comparisons below are exact, so it
// must stay.
const char kPrompt[] =
    "If you accept this license agreement, press \"I Agree\" to continue. \r\n"
    "Otherwise press \"I Don't Agree\" to exit this program.\r\n ";

TEST(ConsentDialog, TemplateIsTheConsentDialog)
{
    // The two buttons come first in the template, so Tab starts at "I Agree". The prompt is an
    // edit control without WS_TABSTOP, so Tab passes over it, unlike the agreement, which can be
    // reached and scrolled by keyboard.
    DialogTemplate expected;
    expected.frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    expected.frame.cx = 267;
    expected.frame.cy = 173;
    expected.caption = "Licens Consent";
    expected.pointSize = 8;
    expected.font = "MS Sans Serif";
    // In tab order.
    expected.items = {
        {{kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 210, 152, 50, 14}, IDOK, "button", "I Agree"},
        {{kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 155, 152, 50, 14}, IDCANCEL, "button",
         "I Don't Agree"},
        {{kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_LEFT | ES_MULTILINE | ES_READONLY,
          WS_EX_CLIENTEDGE, 7, 33, 253, 94},
         IDC_AGREEMENT_TEXT, "edit", ""},
        {{kChild | SS_BITMAP, 0, 7, 7, 170, 21}, kNoId, "static", "#130"},
        {{kChild | ES_LEFT | ES_MULTILINE | ES_READONLY, 0, 7, 129, 253, 20}, IDC_CONSENT_PROMPT,
         "edit", ""},
    };
    DialogTemplate actual;
    // The reader returns an error text, empty on success; stopping here avoids comparing a
    // template that was not read.
    ASSERT_EQ(ReadDialogTemplate(GetModuleHandleA(nullptr), IDD_CONSENT, actual), "");
    ExpectTemplate(actual, expected);
}

// The agreement as a module's resources hold it; empty when it has none.
std::string AgreementOf(HMODULE module)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDR_LICENSE), L"LICENSE");
    if (found == nullptr)
        return std::string();
    const void* data = LockResource(LoadResource(module, found));
    // Resource data carries its own size and need not end in a zero byte, so the length comes from
    // SizeofResource. The copy also stays valid after the module is unloaded.
    return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

// What the robot reads of the dialog once it is open.
struct CShownConsent {
    std::wstring title, agreement, prompt;
    bool focusOnAgree = false;
    bool agreementReadOnly = false;
    int firstVisibleLine = -1;
};

// Shows a consent dialog, reads it, then answers with press (given the
// dialog); the dialog's result.
INT_PTR ShowConsent(CShownConsent& shown, const std::function<void(HWND)>& press)
{
    CConsentDialog dialog;
    return ShowWithRobot([&] { return dialog.DoModal(); }, [&](DWORD thread) {
        HWND window = WaitForThreadDialog(thread, kTitle);
        ASSERT_NE(window, nullptr) << "the dialog did not open";
        HWND agreement = GetDlgItem(window, IDC_AGREEMENT_TEXT);
        shown.title = ReadText(window);
        shown.agreement = ReadText(agreement);
        shown.prompt = ReadText(GetDlgItem(window, IDC_CONSENT_PROMPT));
        shown.agreementReadOnly = (ReadStyle(agreement) & ES_READONLY) != 0;
        DWORD_PTR line = 0;
        // The timeout keeps a hung dialog from blocking the robot's thread forever.
        SendMessageTimeoutW(agreement, EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_ABORTIFHUNG,
                            kMessageWait, &line);
        shown.firstVisibleLine = static_cast<int>(line);
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        // GetFocus would report only the calling thread's own focus, so the dialog's thread is
        // asked through GetGUIThreadInfo.
        shown.focusOnAgree =
            GetGUIThreadInfo(thread, &info) && info.hwndFocus == GetDlgItem(window, IDOK);
        // The answer comes last because it ends the dialog, and its controls can no longer be read
        // after that.
        press(window);
    });
}

TEST(ConsentDialog, ShowsTheAgreementOfTheResourceAndThePrompt)
{
    const std::string agreement = AgreementOf(GetModuleHandleW(nullptr));
    // Without this check, a missing agreement and an empty edit control would compare as equal.
    ASSERT_FALSE(agreement.empty());
    CString prompt;
    ASSERT_TRUE(prompt.FormatMessage(IDS_CONSENT_PROMPT));
    ASSERT_EQ(std::string(prompt), kPrompt) << "the string, its CR LF and its trailing blank";

    CShownConsent shown;
    const INT_PTR result = ShowConsent(shown, [](HWND window) { PostCommand(window, IDOK); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown.title, kTitle) << "the base's title, not the template's";
    EXPECT_EQ(ToCodePage(shown.agreement), agreement) << "every byte, and no more";
    EXPECT_EQ(ToCodePage(shown.prompt), kPrompt);
    EXPECT_TRUE(shown.agreementReadOnly);
    EXPECT_EQ(shown.firstVisibleLine, 0) << "scrolled to its top";
    EXPECT_TRUE(shown.focusOnAgree) << "\"I Agree\" has the focus";
}

TEST(ConsentDialog, EveryAnswerIsTheFrameworks)
{
    // The buttons are answered by posted commands, but Enter and Escape go in as key presses, so
    // those two also depend on the dialog's default button and keyboard handling. The close box
    // ends as IDCANCEL, like Escape.
    const struct {
        const char* name;
        std::function<void(HWND)> press;
        INT_PTR result;
    } kAnswers[] = {
        {"I Agree", [](HWND w) { PostCommand(w, IDOK); }, IDOK},
        {"I Don't Agree", [](HWND w) { PostCommand(w, IDCANCEL); }, IDCANCEL},
        {"Enter", [](HWND w) { EXPECT_TRUE(PressKeys(w, {VK_RETURN})); }, IDOK},
        {"Escape", [](HWND w) { EXPECT_TRUE(PressKeys(w, {VK_ESCAPE})); }, IDCANCEL},
        {"the close box", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
    };
    for (const auto& answer : kAnswers) {
        CShownConsent shown;
        EXPECT_EQ(ShowConsent(shown, answer.press), answer.result) << answer.name;
    }
}

TEST(ConsentDialog, AModuleWithoutTheAgreementShowsTheProgramsOwn)
{
    CTestLanguageModule language(L"UiTestNoLicense.DLL");
    ASSERT_NE(language.m_module, nullptr);
    // This is the premise of the test: if the module had an agreement of its own, the comparison
    // below would say nothing about falling back to the program's.
    ASSERT_EQ(AgreementOf(language.m_module), "") << "the module carries no agreement";
    const std::string programs = AgreementOf(GetModuleHandleW(nullptr));
    ASSERT_FALSE(programs.empty());

    // Both answers are tried, so the borrowed agreement is shown to leave accepting and declining
    // unchanged.
    for (int press : {IDOK, IDCANCEL}) {
        CShownConsent shown;
        EXPECT_EQ(ShowConsent(shown, [press](HWND w) { PostCommand(w, press); }), press);
        EXPECT_EQ(ToCodePage(shown.agreement), programs);
        EXPECT_EQ(ToCodePage(shown.prompt), kPrompt) << "the rest of the dialog is there";
    }
}

}  // namespace
