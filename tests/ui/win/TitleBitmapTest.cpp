// Bitmap 130, the title picture of the consent and main dialogs: as the
// program carries it, and as a dialog's picture control shows it.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "res/resource.h"
#include "robot/win/Capture.h"
#include "robot/win/Window.h"
#include "tests/robot/win/RobotThread.h"
#include "tests/ui/win/TestLanguageModule.h"
#include "tests/ui/win/UiTestResource.h"
#include "ui/win/AboutDialog.h"
#include "ui/win/ConsentDialog.h"
#include "ui/win/UpdaterDialog.h"

namespace {

using namespace robot;

// 170 by 21 dialog units in the dialogs' font, MS Sans Serif 8, whose
// dialog base units are 6 by 13 on Windows at 96 dots per inch.
const int kWidth = MulDiv(170, 6, 4);
// MulDiv rounds to the nearest whole number: 21 * 13 / 8 is 34.125 and gives 34, while the width,
// 170 * 6 / 4, is exactly 255.
const int kHeight = MulDiv(21, 13, 8);

// The bitmap as the program's resources hold it; deleted with the object.
class CTitleBitmap {
public:
    // LR_CREATEDIBSECTION keeps the colour depth of the resource instead of converting it to the
    // screen's, so the depth can be tested. The zero sizes take the picture's own size. The handle
    // is null if loading fails.
    CTitleBitmap()
        : m_bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr),
                                                   MAKEINTRESOURCEW(IDB_TITLE), IMAGE_BITMAP, 0,
                                                   0, LR_CREATEDIBSECTION)))
    {
    }
    ~CTitleBitmap() { DeleteObject(m_bitmap); }
    // A copy would delete the same handle a second time.
    CTitleBitmap(const CTitleBitmap&) = delete;
    CTitleBitmap& operator=(const CTitleBitmap&) = delete;

    // Its pixels, drawn by GDI as a picture control draws them.
    CImage Pixels() const
    {
        CCanvas canvas(kWidth, kHeight);
        HDC source = CreateCompatibleDC(canvas.Dc());
        HGDIOBJ old = SelectObject(source, m_bitmap);
        BitBlt(canvas.Dc(), 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY);
        // The bitmap must leave the device context before that is deleted: GDI does not delete a
        // bitmap still selected into one, and the destructor deletes this one.
        SelectObject(source, old);
        DeleteDC(source);
        return canvas.Read();
    }

    HBITMAP m_bitmap;
};

TEST(TitleBitmap, Is255By34PixelsInSixteenColoursAsDrawn)
{
    EXPECT_EQ(kWidth, 255);
    EXPECT_EQ(kHeight, 34);
    CTitleBitmap title;
    ASSERT_NE(title.m_bitmap, nullptr);
    DIBSECTION dib = {};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the smaller size of a BITMAP, and the header with the bit count would stay zero.
    ASSERT_EQ(GetObjectW(title.m_bitmap, sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmWidth, kWidth);
    EXPECT_EQ(dib.dsBm.bmHeight, kHeight);
    EXPECT_EQ(dib.dsBmih.biBitCount, 4);

    // Points of res/Bitmap130.txt: background, band, rule, disc, texts.
    const struct {
        int x, y;
        uint32_t colour;
    } kPoints[] = {
        {0, 0, 0x000080},     {254, 0, 0x000080},   {100, 33, 0x0000FF}, {100, 26, 0x00FFFF},
        {17, 3, 0x808080},    {17, 15, 0x000080},   {6, 16, 0xC0C0C0},   {40, 5, 0xFFFFFF},
        {50, 7, 0x000000},    {196, 12, 0xFFFF00},
    };
    const CImage pixels = title.Pixels();
    ASSERT_EQ(pixels.width, kWidth);
    for (const auto& point : kPoints)
        EXPECT_EQ(pixels.At(point.x, point.y), point.colour) << point.x << "," << point.y;
}

TEST(TitleBitmap, APictureControlShowsItPixelForPixel)
{
    CImage shown;
    CUpdaterDialog dialog(IDD_TEST_UPDATER);
    const INT_PTR result = ShowWithRobot([&] { return dialog.DoModal(); }, [&](DWORD thread) {
        HWND window = WaitForThreadDialog(thread);
        ASSERT_NE(window, nullptr);
        HWND picture = nullptr;
        for (HWND child : ListChildren(window)) {
            // The type is a value in the low five bits, not a flag, so the other style bits are
            // masked off first: 0x5000020E & 0x1F is 0x0E, SS_BITMAP.
            if (ReadClassName(child) == L"Static" && (ReadStyle(child) & SS_TYPEMASK) == SS_BITMAP)
                picture = child;
        }
        ASSERT_NE(picture, nullptr);
        // Captured while the dialog is still open; the command posted next closes it.
        EXPECT_TRUE(CaptureWindow(picture, shown));
        PostCommand(window, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    const CImage drawn = CTitleBitmap().Pixels();
    // The sizes come first because equal pixel lists alone would not tell a 2 by 1 picture from a
    // 1 by 2 one.
    ASSERT_EQ(shown.width, drawn.width) << "the control takes the picture's size";
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_TRUE(shown.pixels == drawn.pixels);
}

// What the first picture control of that type in the dialog shows, and
// whether it holds an image at all.
struct CPictureShown {
    // Stays false when no control matches or the matching one answers with a null handle.
    bool held = false;
    CImage image;
};

// Runs the dialog modally until the robot's OK and returns what was read meanwhile. A fatal check
// inside the robot's function leaves only that function, so the caller must still look at the
// result's held flag.
CPictureShown ShowPicture(CDialog& dialog, UINT type)
{
    CPictureShown shown;
    const INT_PTR result = ShowWithRobot([&] { return dialog.DoModal(); }, [&](DWORD thread) {
        HWND window = WaitForThreadDialog(thread);
        ASSERT_NE(window, nullptr);
        for (HWND child : ListChildren(window)) {
            if (ReadClassName(child) != L"Static" || (ReadStyle(child) & SS_TYPEMASK) != type)
                continue;
            // STM_GETIMAGE answers only for the kind of image asked for, so the kind follows the
            // control's type.
            const WPARAM kind = type == SS_BITMAP ? IMAGE_BITMAP : IMAGE_ICON;
            shown.held = SendMessageW(child, STM_GETIMAGE, kind, 0) != 0;
            EXPECT_TRUE(CaptureWindow(child, shown.image));
            break;
        }
        PostCommand(window, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    return shown;
}

TEST(TitleBitmap, AModuleWithoutThePicturesShowsTheProgramsOwn)
{
    const struct {
        const char* name;
        // A function rather than a dialog, because each picture needs two: one made before the
        // language module is current and one made after.
        std::function<std::unique_ptr<CDialog>()> make;
        UINT type;
    } kPictures[] = {
        {"consent dialog, title picture 130",
         [] { return std::unique_ptr<CDialog>(new CConsentDialog()); }, SS_BITMAP},
        {"About box, icon 128", [] { return std::unique_ptr<CDialog>(new CAboutDialog()); },
         SS_ICON},
    };
    for (const auto& picture : kPictures) {
        CPictureShown programs;
        {
            std::unique_ptr<CDialog> dialog = picture.make();
            programs = ShowPicture(*dialog, picture.type);
        }
        // Without this, two controls showing nothing could compare as equal and pass.
        ASSERT_TRUE(programs.held) << picture.name;

        // Lives to the end of the loop's pass, so the next picture is again shown first without
        // the module. The dialog below is declared later and is therefore destroyed before the
        // module is freed.
        CTestLanguageModule language(L"UiTestNoPictures.DLL");
        ASSERT_NE(language.m_module, nullptr);
        ASSERT_NE(FindResourceA(language.m_module, MAKEINTRESOURCEA(IDD_CONSENT), RT_DIALOG),
                  nullptr)
            << "the templates come from the module";
        std::unique_ptr<CDialog> dialog = picture.make();
        const CPictureShown shown = ShowPicture(*dialog, picture.type);
        // Checked apart from the pixels, so a control that holds no image is reported as such.
        EXPECT_TRUE(shown.held) << picture.name;
        ASSERT_EQ(shown.image.width, programs.image.width) << picture.name;
        ASSERT_EQ(shown.image.height, programs.image.height) << picture.name;
        EXPECT_TRUE(shown.image.pixels == programs.image.pixels) << picture.name;
    }
}

}  // namespace
