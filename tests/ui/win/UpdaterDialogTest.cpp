// The dialog base on real windows: the fixed title, the About entry, the
// white field, and the program's resources against a language module's.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/win/Resources.h"
#include "res/resource.h"
#include "tests/framework/win/TestDialog.h"
#include "tests/ui/win/ChildWindows.h"
#include "tests/ui/win/UiTestResource.h"
#include "ui/win/UpdaterDialog.h"

namespace {

class CProbeDialog : public CUpdaterDialog {
public:
    CProbeDialog() : CUpdaterDialog(IDD_TEST_UPDATER) {}
};
using CProbe = CTestDialog<CProbeDialog>;
using CPlain = CTestDialog<CDialog>;

// The system menu as a list of (command id, text); a separator is (0, "").
struct MenuItem {
    UINT id;
    std::string text;
    bool operator==(const MenuItem& other) const { return id == other.id && text == other.text; }
};

std::vector<MenuItem> SystemMenuItems(HWND hWnd)
{
    std::vector<MenuItem> items;
    HMENU menu = GetSystemMenu(hWnd, FALSE);
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const bool separator = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        items.push_back({separator ? 0u : GetMenuItemID(menu, i), text});
    }
    return items;
}

// What a dialog shows once it is on the screen.
struct Shown {
    std::string title;
    std::vector<MenuItem> menu;
};

template <class Dialog>
Shown ShowAndRead(Dialog& dialog)
{
    Shown shown;
    dialog.Then([&](Dialog& d) {
        shown.title = WindowText(d.m_hWnd);
        shown.menu = SystemMenuItems(d.m_hWnd);
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    return shown;
}

std::string ThisDirectory()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string directory(path);
    return directory.substr(0, directory.find_last_of("\\/") + 1);
}

// Makes a module the current resource module for one test.
class ResourceModule {
public:
    explicit ResourceModule(const std::string& name) : m_module(LoadLibraryA((ThisDirectory() + name).c_str()))
    {
        AfxSetResourceHandle(m_module);
    }
    ~ResourceModule()
    {
        AfxSetResourceHandle(nullptr);
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }
    HMODULE m_module;
};

TEST(UpdaterDialog, ShowsTheFixedTitleAndEndsTheSystemMenuWithTheAboutEntry)
{
    CPlain plain(IDD_TEST_UPDATER);
    const Shown plainShown = ShowAndRead(plain);
    EXPECT_EQ(plainShown.title, "Template caption");
    ASSERT_FALSE(plainShown.menu.empty()) << "the template has a system menu";

    CProbe probe;
    const Shown shown = ShowAndRead(probe);
    EXPECT_EQ(shown.title, "ZVP Updater[ RX-318K-P VD.AD ]");
    std::vector<MenuItem> expected = plainShown.menu;
    expected.push_back({0, ""});
    expected.push_back({16, "&About ZvpUpdater..."});
    EXPECT_EQ(shown.menu, expected) << "the system's items, a separator, the About entry";
}

TEST(UpdaterDialog, AModuleWithAnEmptyAboutTextAddsNeitherEntryNorSeparator)
{
    ResourceModule language("ui_test_language_win.dll");
    ASSERT_NE(language.m_module, nullptr);

    CPlain plain(IDD_TEST_UPDATER);
    const Shown plainShown = ShowAndRead(plain);
    EXPECT_EQ(plainShown.title, "Module caption") << "the template came from the module";

    CProbe probe;
    const Shown shown = ShowAndRead(probe);
    EXPECT_EQ(shown.title, "ZVP Updater[ RX-318K-P VD.AD ]");
    EXPECT_EQ(shown.menu, plainShown.menu);
}

TEST(UpdaterDialog, TheAboutEntryOpensTheAboutBoxOverTheDialog)
{
    struct Box {
        HWND owner;
        std::string title;
        std::vector<ChildWindow> children;
    };
    std::vector<Box> boxes;
    CProbe probe;
    probe.m_onModalBox = [&](HWND box) {
        boxes.push_back({GetWindow(box, GW_OWNER), WindowText(box), ChildWindows(box)});
        SendMessageA(box, WM_COMMAND, IDOK, 0);
    };
    HWND dialog = nullptr;
    probe.Then([&](CProbe& d) {
             dialog = d.m_hWnd;
             // Sent, not posted: the box's own loop must not run the next step.
             // The system's commands carry flags in their low four bits.
             SendMessageA(d.m_hWnd, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
             SendMessageA(d.m_hWnd, WM_SYSCOMMAND, IDM_ABOUTBOX | 0x3, 0);
         })
        .Then([](CProbe& d) { d.Post(WM_SYSCOMMAND, SC_CLOSE); });  // the system's own: closes

    EXPECT_EQ(probe.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.size(), 2u);
    for (const Box& box : boxes) {
        EXPECT_EQ(box.owner, dialog);
        EXPECT_EQ(box.title, "About ZvpUpdater") << "the About box is no dialog of the base";
        ASSERT_EQ(box.children.size(), 5u);
        EXPECT_EQ(box.children[1].text, "ZvpUpdater Version 1.0.1");
        EXPECT_FALSE(box.children[2].text.empty()) << "the notice line";
        const ChildWindow& code = box.children[3];
        EXPECT_EQ(code.id, IDC_BUILD_CODE);
        EXPECT_EQ(code.text, "47RX31KPQ0M5");
        EXPECT_TRUE(code.style & ES_READONLY);
        EXPECT_FALSE(code.style & WS_DISABLED) << "the code can be selected";
        EXPECT_EQ(box.children[4].text, "OK");
    }
}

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
    CProbe probe;
    probe.Then([&](CProbe& d) {
        for (const Case& c : cases) {
            HWND control = d.GetDlgItem(c.control);
            HDC dc = GetDC(control);
            SetBkMode(dc, TRANSPARENT);
            SetBkColor(dc, RGB(1, 2, 3));
            SetTextColor(dc, RGB(4, 5, 6));
            const HBRUSH brush = reinterpret_cast<HBRUSH>(
                SendMessageA(d.m_hWnd, c.message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
            if (c.white) {
                EXPECT_EQ(brush, d.m_brushWhite.GetSafeHandle()) << c.control;
                LOGBRUSH logBrush = {};
                GetObjectA(brush, sizeof logBrush, &logBrush);
                EXPECT_EQ(logBrush.lbColor, RGB(255, 255, 255));
                EXPECT_EQ(GetBkMode(dc), OPAQUE);
                EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
                EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
            } else {
                EXPECT_EQ(brush, GetSysColorBrush(c.systemColour)) << c.message << " " << c.control;
                EXPECT_EQ(GetBkColor(dc), GetSysColor(c.systemColour)) << c.message << " " << c.control;
            }
            ReleaseDC(control, dc);
        }
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(probe.DoModal(), IDOK);
}

// The fields ask for their colours themselves when they paint: a point of
// each field's background, read back from the window.
TEST(UpdaterDialog, AReadOnlyFieldPaintsWhiteOnlyWithTheAgreementId)
{
    COLORREF agreement = CLR_INVALID, other = CLR_INVALID;
    CProbe probe;
    probe.Then([&](CProbe& d) {
        auto backgroundOf = [&](int id) {
            HWND field = d.GetDlgItem(id);
            RedrawWindow(field, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            RECT client = {};
            GetClientRect(field, &client);
            HDC dc = GetDC(field);
            const COLORREF colour = GetPixel(dc, client.right - 3, client.bottom - 3);
            ReleaseDC(field, dc);
            return colour;
        };
        agreement = backgroundOf(IDC_AGREEMENT_TEXT);
        other = backgroundOf(IDC_TEST_READONLY);
        d.EndDialog(IDOK);
    });
    ASSERT_EQ(probe.DoModal(), IDOK);
    EXPECT_EQ(agreement, RGB(255, 255, 255));
    EXPECT_EQ(other, GetSysColor(COLOR_3DFACE));
    EXPECT_NE(GetSysColor(COLOR_3DFACE), RGB(255, 255, 255)) << "the two would not differ";
}

}  // namespace
