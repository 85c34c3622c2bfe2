/*
 * Takes pictures of windows from the screen and saves them as PNG files. SaveScreenshot calls
 * CaptureWindow, which raises the window and calls CaptureScreen until the picture holds still.
 * The pixels come from the screen, not from the window itself, so whatever covers the window is in
 * the picture too.
 */
#include "tests/robot/win/Capture.h"

#include <gtest/gtest.h>

#include "tests/robot/Png.h"
#include "tests/robot/win/Paths.h"
#include "tests/robot/win/Window.h"

namespace robot {

// Clips the wanted rectangle to the primary screen, so the image can be smaller than asked: one
// from x = -10 to 50 comes out 50 wide. Returns false and leaves image alone when nothing is on
// the screen or the copy fails.
bool CaptureScreen(const RECT& wanted, CImage& image)
{
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT rect;
    if (!IntersectRect(&rect, &wanted, &screen))
        return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;

    HDC screenDc = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screenDc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = bitmap != nullptr;
    if (ok) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, screenDc, rect.left, rect.top, SRCCOPY) != FALSE;
        // GDI may queue its drawing; the bits must not be read before the queue is carried out.
        GdiFlush();
        if (ok) {
            const auto* p = static_cast<const uint32_t*>(bits);
            image.width = width;
            image.height = height;
            // Rows of 32-bit pixels have no padding, so the whole picture is one run of width *
            // height values.
            image.pixels.assign(p, p + static_cast<size_t>(width) * static_cast<size_t>(height));
            // The top byte of such a pixel means nothing and may vary; cleared, it cannot upset a
            // comparison.
            for (uint32_t& pixel : image.pixels)
                pixel &= 0x00FFFFFF;
        }
        // A bitmap cannot be deleted while it is selected into a device context.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screenDc);
    return ok;
}

// Succeeds once three pictures in a row are equal, which is two agreements. On a timeout it
// returns false but still hands over the last picture.
bool CaptureWindow(HWND window, CImage& image, DWORD timeout)
{
    HWND top = GetAncestor(window, GA_ROOT);
    // The asynchronous flag keeps a window whose thread is busy from blocking the caller.
    SetWindowPos(top != nullptr ? top : window, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    const DWORD start = GetTickCount();
    int agreeing = 0;
    CImage last;
    while (GetTickCount() - start < timeout) {
        CImage now;
        if (!CaptureScreen(ReadScreenRect(window), now))
            return false;
        // The first picture never agrees, as last has no pixels yet.
        agreeing = (now.width == last.width && now.height == last.height &&
                    now.pixels == last.pixels)
                       ? agreeing + 1
                       : 0;
        last = now;
        if (agreeing == 2)
            break;
        Sleep(20);
    }
    image = last;
    return agreeing == 2;
}

bool SaveScreenshot(HWND window, const std::string& name, std::wstring* path)
{
    CImage image;
    const bool settled = CaptureWindow(window, image);
    std::string file = name;
    for (char& c : file) {
        // The cast matters, since isalnum is undefined for negative char values. "Suite/Case.0"
        // becomes "Suite_Case.0".
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            c = '_';
    }
    const std::wstring full = ScreenshotDir() + FromCodePage(file) + L".png";
    if (path != nullptr)
        *path = full;
    // Writing comes first, so an unsettled picture is still there to look at although the call
    // returns false.
    return WritePng(ToCodePage(full), image.width, image.height, image.pixels) && settled;
}

std::string CurrentTestName(const std::string& extra)
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr
                           ? std::string(info->test_suite_name()) + "." + info->name()
                           : std::string("robot");
    if (!extra.empty())
        name += "." + extra;
    return name;
}

}  // namespace robot
