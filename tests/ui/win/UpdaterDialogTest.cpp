// The dialog base on real windows. The test's thread shows the dialog; the
// robot drives it from a thread of its own as a user would (see
// tests/robot/win/RobotThread.h): the fixed title, the icon, the About
// entry and the box it opens, a build's note, the white field, a language
// module's text.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "res/resource.h"
#include "robot/win/Capture.h"
#include "robot/win/Paths.h"
#include "robot/win/Window.h"
#include "tests/robot/win/RobotThread.h"
#include "tests/robot/win/TestName.h"
#include "tests/ui/win/TestLanguageModule.h"
#include "tests/ui/win/UiTestResource.h"
#include "ui/win/DialogNote.h"
#include "ui/win/UpdaterDialog.h"

namespace robot {
void PrintTo(const CMenuItem& item, std::ostream* os)
{
    if (item.separator)
        *os << "separator";
    else
        *os << item.id << " \"" << ToCodePage(item.text) << "\"";
}
}  // namespace robot

namespace {

using namespace robot;

const wchar_t kTitle[] = L"ZVP Updater[ RX-318K-P VD.AD ]";

// What the robot reads of a dialog on the screen.
struct CShown {
    std::wstring title;
    std::vector<CMenuItem> menu;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
};

HICON ReadWindowIcon(HWND window, WPARAM which)
{
    DWORD_PTR icon = 0;
    SendMessageTimeoutW(window, WM_GETICON, which, 0, SMTO_ABORTIFHUNG, kMessageWait, &icon);
    return reinterpret_cast<HICON>(icon);
}

// Shows the dialog, reads it and closes it with Cancel.
CShown ShowAndRead(CDialog& dialog)
{
    CShown shown;
    const INT_PTR result = ShowWithRobot([&] { return dialog.DoModal(); }, [&](DWORD thread) {
        HWND window = WaitForThreadDialog(thread);
        ASSERT_NE(window, nullptr) << "the dialog did not open";
        shown.title = ReadText(window);
        shown.menu = ReadSystemMenu(window);
        shown.bigIcon = ReadWindowIcon(window, ICON_BIG);
        shown.smallIcon = ReadWindowIcon(window, ICON_SMALL);
        PostCommand(window, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    return shown;
}

HICON ProgramIcon(HMODULE module)
{
    return LoadIconW(module, MAKEINTRESOURCEW(IDI_PROGRAM));
}

TEST(UpdaterDialog, EveryDialogOfTheBaseShowsTheFixedTitleTheIconAndTheAboutEntry)
{
    const HICON programIcon = ProgramIcon(GetModuleHandleW(nullptr));
    ASSERT_NE(programIcon, nullptr);
    const struct {
        UINT id;
        const wchar_t* caption;
        bool systemMenu;
    } kTemplates[] = {
        {IDD_TEST_UPDATER, L"Template caption", true},
        {IDD_ABOUTBOX, L"About ZvpUpdater", true},
        {IDD_PROGRESS, L"", false},  // no caption bar, no system menu
    };
    for (const auto& t : kTemplates) {
        SCOPED_TRACE("template " + std::to_string(t.id));
        CDialog plain(t.id);
        const CShown plainShown = ShowAndRead(plain);
        EXPECT_EQ(plainShown.title, t.caption);
        EXPECT_EQ(plainShown.menu.empty(), !t.systemMenu);
        EXPECT_EQ(plainShown.bigIcon, nullptr);

        CUpdaterDialog base(t.id);
        const CShown shown = ShowAndRead(base);
        EXPECT_EQ(shown.title, kTitle);
        EXPECT_EQ(shown.bigIcon, programIcon) << "icon 128";
        EXPECT_EQ(shown.smallIcon, programIcon) << "icon 128";
        std::vector<CMenuItem> expected = plainShown.menu;
        if (t.systemMenu) {
            expected.push_back({0, L"", true});
            expected.push_back({IDM_ABOUTBOX, L"&About ZvpUpdater...", false});
        }
        EXPECT_EQ(shown.menu, expected) << "the system's items, a separator, the About entry";
    }
}

TEST(UpdaterDialog, AModuleWithAnEmptyAboutTextAddsNeitherEntryNorSeparator)
{
    CTestLanguageModule language(L"UiTestLanguage.DLL");
    ASSERT_NE(language.m_module, nullptr);
    wchar_t text[64] = {};
    ASSERT_EQ(LoadStringW(language.m_module, IDS_ABOUTBOX, text, 64), 0) << "string 101 is empty";

    CDialog plain(IDD_ABOUTBOX);
    const CShown plainShown = ShowAndRead(plain);
    ASSERT_FALSE(plainShown.menu.empty()) << "the template has a system menu";

    CUpdaterDialog base(IDD_ABOUTBOX);
    const CShown shown = ShowAndRead(base);
    EXPECT_EQ(shown.title, kTitle);
    EXPECT_EQ(shown.menu, plainShown.menu);
    // The icon, too, comes from the current resource module. Wine shares
    // no icon of a module loaded as data, so each load of it gives a new
    // handle: the one shown is the dialog's, and not the program's shared one.
    const HICON moduleIcon = ProgramIcon(language.m_module);
    ASSERT_NE(moduleIcon, nullptr);
    const HICON programIcon = ProgramIcon(GetModuleHandleW(nullptr));
    EXPECT_NE(moduleIcon, programIcon);
    ASSERT_NE(base.m_hIcon, nullptr);
    EXPECT_EQ(shown.bigIcon, base.m_hIcon);
    EXPECT_EQ(shown.smallIcon, base.m_hIcon);
    EXPECT_NE(shown.bigIcon, programIcon);
}

TEST(UpdaterDialog, AStringBlockTheModuleHasIsItsOwnOneItLacksIsTheProgramsOwn)
{
    CTestLanguageModule language(L"UiTestLanguage.DLL");
    ASSERT_NE(language.m_module, nullptr);
    ASSERT_EQ(FindResourceA(language.m_module, MAKEINTRESOURCEA(IDS_FIRMWARE_BROKEN / 16 + 1),
                            RT_STRING),
              nullptr)
        << "the module lacks the block of strings 112 to 127";
    const struct {
        UINT id;
        const char* text;
    } kStrings[] = {
        {IDS_ABOUTBOX, ""},  // its block is the module's: empty, as the module has it
        {IDS_ALREADY_RUNNING, "Other updater is already running."},
        {IDS_NO_FIRMWARE_FILE, "Unable to find the firmware file for the drive %1."},
        {IDS_FIRMWARE_BROKEN, "The firmware data has broken."},
    };
    for (const auto& string : kStrings)
        EXPECT_EQ(std::string(AfxLoadString(string.id)), string.text) << string.id;
}

// The About box the robot finds open over the dialog, as a user sees it.
void ExpectTheAboutBoxOver(HWND dialog, DWORD thread, const std::string& screenshot)
{
    HWND box = WaitForThreadDialog(thread, L"About ZvpUpdater");
    ASSERT_NE(box, nullptr) << "no About box";
    EXPECT_EQ(GetWindow(box, GW_OWNER), dialog);
    EXPECT_FALSE(IsWindowEnabled(dialog)) << "the box is modal to the dialog";
    std::vector<std::wstring> texts;
    for (HWND child : ListChildren(box))
        texts.push_back(ReadText(child));
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"ZvpUpdater Version 1.0.1"), texts.end());

    HWND code = GetDlgItem(box, IDC_BUILD_CODE);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(ReadText(code), L"47RX31KPQ0M5");
    EXPECT_TRUE(ReadStyle(code) & ES_READONLY);
    EXPECT_FALSE(ReadStyle(code) & WS_DISABLED);
    if (!screenshot.empty()) {
        EXPECT_TRUE(SaveScreenshot(box, screenshot));
    }

    // The user selects the code with the keyboard, then types over it and
    // deletes. Each wait is for a selection that differs from the one
    // before, so it shows that the keys before it have all been read (the
    // box opens with the whole code selected).
    auto selection = [code] {
        DWORD_PTR range = 0;
        SendMessageTimeoutW(code, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, kMessageWait, &range);
        return std::make_pair(LOWORD(range), HIWORD(range));
    };
    auto waitForSelection = [&](WORD from, WORD to) {
        const DWORD start = GetTickCount();
        while (selection() != std::make_pair(from, to) && GetTickCount() - start < kDefaultWait)
            Sleep(10);
        return selection() == std::make_pair(from, to);
    };
    ASSERT_TRUE(PressKeys(code, {VK_HOME}));
    EXPECT_TRUE(waitForSelection(0, 0));
    ASSERT_TRUE(PressKeys(code, {VK_SHIFT, VK_END}));
    EXPECT_TRUE(waitForSelection(0, 12)) << "the whole code selected";
    for (WORD key : {WORD('X'), WORD(VK_DELETE), WORD(VK_BACK)})
        ASSERT_TRUE(PressKeys(code, {key}));
    ASSERT_TRUE(PressKeys(code, {VK_END}));
    EXPECT_TRUE(waitForSelection(12, 12));
    EXPECT_EQ(ReadText(code), L"47RX31KPQ0M5") << "the code cannot be changed";

    // Return presses the default button, OK.
    ASSERT_TRUE(PressKeys(code, {VK_RETURN}));
    EXPECT_TRUE(WaitForWindowGone(box));
}

TEST(UpdaterDialog, TheAboutEntryOpensTheAboutBoxOverTheDialog)
{
    CUpdaterDialog dialog(IDD_TEST_UPDATER);
    const INT_PTR result = ShowWithRobot([&] { return dialog.DoModal(); }, [](DWORD thread) {
        HWND window = WaitForThreadDialog(thread, kTitle);
        ASSERT_NE(window, nullptr);
        // Posted: the box's own loop runs until it closes. The system's
        // commands carry flags in their low four bits.
        for (WPARAM command : {WPARAM(IDM_ABOUTBOX), WPARAM(IDM_ABOUTBOX | 0x3)}) {
            SCOPED_TRACE(command);
            ASSERT_TRUE(PostMessageW(window, WM_SYSCOMMAND, command, 0));
            ExpectTheAboutBoxOver(window, thread,
                                  command == IDM_ABOUTBOX ? CurrentTestName() : std::string());
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(IsWindowEnabled(window));
            EXPECT_EQ(ReadText(window), kTitle) << "nothing else happens";
        }
        // Every other system command is the system's: this one closes.
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
}

// A build's note (the demonstration's) follows the fixed title and has a
// line of its own in the About box, between the build code and OK; without
// one there is neither.
TEST(UpdaterDialog, ABuildsNoteFollowsTheTitleAndShowsInTheAboutBox)
{
    struct CNoteSet {
        explicit CNoteSet(const char* note) { SetDialogNote(note); }
        ~CNoteSet() { SetDialogNote(""); }
    };
    const struct {
        const char* note;
        const wchar_t* title;
    } kCases[] = {
        {"", kTitle},
        {"Test note", L"ZVP Updater[ RX-318K-P VD.AD ] - Test note"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.note);
        CNoteSet note(c.note);
        CUpdaterDialog dialog(IDD_TEST_UPDATER);
        const INT_PTR result = ShowWithRobot([&] { return dialog.DoModal(); }, [&](DWORD thread) {
            HWND window = WaitForThreadDialog(thread, c.title);
            ASSERT_NE(window, nullptr) << "the title with the note";
            ASSERT_TRUE(PostMessageW(window, WM_SYSCOMMAND, IDM_ABOUTBOX, 0));
            HWND box = WaitForThreadDialog(thread, L"About ZvpUpdater");
            ASSERT_NE(box, nullptr);
            HWND line = GetDlgItem(box, kDialogNoteLineId);
            if (*c.note == '\0') {
                EXPECT_EQ(line, nullptr);
            } else {
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(ReadText(line), L"Test note");
                EXPECT_TRUE(IsWindowVisible(line));
                const RECT at = ReadScreenRect(line);
                EXPECT_GE(at.top, ReadScreenRect(GetDlgItem(box, IDC_BUILD_CODE)).bottom);
                EXPECT_LE(at.bottom, ReadScreenRect(GetDlgItem(box, IDOK)).top);
                EXPECT_TRUE(SaveScreenshot(box, CurrentTestName()));
            }
            PostCommand(box, IDOK);
            EXPECT_TRUE(WaitForWindowGone(box));
            PostCommand(window, IDCANCEL);
        });
        EXPECT_EQ(result, IDCANCEL);
    }
}

uint32_t Rgb(COLORREF colour)
{
    return static_cast<uint32_t>(GetRValue(colour)) << 16 | GetGValue(colour) << 8 |
           GetBValue(colour);
}

// The pixels of the window's client area as the screen shows them.
bool CaptureClient(HWND window, CImage& image)
{
    CImage whole;
    if (!CaptureWindow(window, whole))
        return false;
    RECT client = {};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return CaptureScreen(client, image);
}

// How many pixels of the image have each colour.
std::map<uint32_t, int> Colours(const CImage& image)
{
    std::map<uint32_t, int> colours;
    for (uint32_t pixel : image.pixels)
        ++colours[pixel];
    return colours;
}

// The colour most pixels have.
uint32_t Background(const CImage& image)
{
    uint32_t most = 0;
    int count = 0;
    for (const auto& colour : Colours(image)) {
        if (colour.second > count) {
            most = colour.first;
            count = colour.second;
        }
    }
    return most;
}

TEST(UpdaterDialog, TheAgreementFieldIsPaintedWhiteWithBlackTextAnotherReadOnlyFieldIsNot)
{
    CImage agreement, other;
    CUpdaterDialog dialog(IDD_TEST_UPDATER);
    const INT_PTR result = ShowWithRobot([&] { return dialog.DoModal(); }, [&](DWORD thread) {
        HWND window = WaitForThreadDialog(thread, kTitle);
        ASSERT_NE(window, nullptr);
        const struct {
            int id;
            const wchar_t* text;
        } kFields[] = {{IDC_AGREEMENT_TEXT, L"The agreement: white"},
                       {IDC_TEST_READONLY, L"Another read-only field"}};
        for (const auto& field : kFields) {
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(GetDlgItem(window, field.id), WM_SETTEXT, 0,
                                reinterpret_cast<LPARAM>(field.text), SMTO_ABORTIFHUNG,
                                kMessageWait, &ignored);
        }
        EXPECT_TRUE(CaptureClient(GetDlgItem(window, IDC_AGREEMENT_TEXT), agreement));
        EXPECT_TRUE(CaptureClient(GetDlgItem(window, IDC_TEST_READONLY), other));
        EXPECT_TRUE(SaveScreenshot(window, CurrentTestName()));
        PostCommand(window, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    ASSERT_FALSE(agreement.pixels.empty());
    ASSERT_FALSE(other.pixels.empty());
    EXPECT_EQ(Background(agreement), 0xFFFFFFu);
    EXPECT_GT(Colours(agreement)[0x000000], 0) << "black text";
    const uint32_t readOnly = Rgb(GetSysColor(COLOR_3DFACE));
    ASSERT_NE(readOnly, 0xFFFFFFu) << "the two would not differ";
    EXPECT_EQ(Background(other), readOnly) << "the system's read-only colour";
    EXPECT_EQ(Colours(other)[0xFFFFFF], 0);
    // Black text on white: black, white and the greys of smoothed letters.
    for (const auto& colour : Colours(agreement)) {
        const uint32_t c = colour.first;
        EXPECT_TRUE((c >> 16) == (c & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF)) << std::hex << c;
    }
}

// The colouring answers themselves, for each kind of control: only a
// read-only (static-coloured) field with the agreement id is white.
TEST(UpdaterDialog, OnlyTheAgreementFieldIsWhite)
{
    struct Case {
        UINT message;
        int control;
        bool white;
        int systemColour;  // of the default colouring
    };
    const Case cases[] = {
        {WM_CTLCOLORSTATIC, IDC_AGREEMENT_TEXT, true, 0},
        {WM_CTLCOLORSTATIC, IDC_TEST_READONLY, false, COLOR_3DFACE},
        {WM_CTLCOLOREDIT, IDC_AGREEMENT_TEXT, false, COLOR_WINDOW},
        {WM_CTLCOLOREDIT, IDC_TEST_WRITABLE, false, COLOR_WINDOW},
        {WM_CTLCOLORBTN, IDOK, false, COLOR_3DFACE},
    };
    CUpdaterDialog dialog(IDD_TEST_UPDATER);
    const INT_PTR result = ShowWithRobot([&] { return dialog.DoModal(); }, [&](DWORD thread) {
        HWND window = WaitForThreadDialog(thread, kTitle);
        ASSERT_NE(window, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.control));
            HWND control = GetDlgItem(window, c.control);
            HDC dc = GetDC(control);
            SetBkMode(dc, TRANSPARENT);
            SetBkColor(dc, RGB(1, 2, 3));
            SetTextColor(dc, RGB(4, 5, 6));
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(window, c.message, reinterpret_cast<WPARAM>(dc),
                                reinterpret_cast<LPARAM>(control), SMTO_ABORTIFHUNG, kMessageWait,
                                &answer);
            const HBRUSH brush = reinterpret_cast<HBRUSH>(answer);
            if (c.white) {
                EXPECT_EQ(brush, dialog.m_brushWhite.GetSafeHandle());
                LOGBRUSH logBrush = {};
                GetObjectW(brush, sizeof logBrush, &logBrush);
                EXPECT_EQ(logBrush.lbColor, RGB(255, 255, 255));
                EXPECT_EQ(GetBkMode(dc), OPAQUE);
                EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
                EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
            } else {
                EXPECT_EQ(brush, GetSysColorBrush(c.systemColour));
                EXPECT_EQ(GetBkColor(dc), GetSysColor(c.systemColour));
            }
            ReleaseDC(control, dc);
        }
        PostCommand(window, IDOK);
    });
    EXPECT_EQ(result, IDOK);
}

}  // namespace
