// Bitmap 130, the title picture of the consent and main dialogs: as the
// program carries it, and as a dialog's picture control shows it.
#include <windows.h>

#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/robot/win/Capture.h"
#include "tests/robot/win/RobotThread.h"
#include "tests/robot/win/Window.h"
#include "tests/ui/win/UiTestResource.h"
#include "ui/win/UpdaterDialog.h"

namespace {

using namespace robot;

// 170 by 21 dialog units in the dialogs' font, MS Sans Serif 8, whose
// dialog base units are 6 by 13 on Windows at 96 dots per inch.
const int kWidth = MulDiv(170, 6, 4);
const int kHeight = MulDiv(21, 13, 8);

// The bitmap as the program's resources hold it; deleted with the object.
class CTitleBitmap {
public:
    CTitleBitmap()
        : m_bitmap(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr),
                                                   MAKEINTRESOURCEW(IDB_TITLE), IMAGE_BITMAP, 0,
                                                   0, LR_CREATEDIBSECTION)))
    {
    }
    ~CTitleBitmap() { DeleteObject(m_bitmap); }
    CTitleBitmap(const CTitleBitmap&) = delete;
    CTitleBitmap& operator=(const CTitleBitmap&) = delete;

    // Its pixels, drawn by GDI as a picture control draws them.
    CImage Pixels() const
    {
        CCanvas canvas(kWidth, kHeight);
        HDC source = CreateCompatibleDC(canvas.Dc());
        HGDIOBJ old = SelectObject(source, m_bitmap);
        BitBlt(canvas.Dc(), 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY);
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
            if (ReadClassName(child) == L"Static" && (ReadStyle(child) & SS_TYPEMASK) == SS_BITMAP)
                picture = child;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(CaptureWindow(picture, shown));
        PostCommand(window, IDOK);
    });
    ASSERT_EQ(result, IDOK);
    const CImage drawn = CTitleBitmap().Pixels();
    ASSERT_EQ(shown.width, drawn.width) << "the control takes the picture's size";
    ASSERT_EQ(shown.height, drawn.height);
    EXPECT_TRUE(shown.pixels == drawn.pixels);
}

}  // namespace
