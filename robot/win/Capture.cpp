#include "robot/win/Capture.h"

#include <algorithm>

#include "robot/Png.h"
#include "robot/win/Paths.h"
#include "robot/win/Window.h"

namespace robot {

CCanvas::CCanvas(int width, int height) : m_width(width), m_height(height)
{
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<uint32_t*>(bits);
    if (m_bitmap != nullptr)
        m_old = SelectObject(m_dc, m_bitmap);
}

CCanvas::~CCanvas()
{
    if (m_bitmap != nullptr) {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
    }
    DeleteDC(m_dc);
}

void CCanvas::Fill(uint32_t colour)
{
    if (m_bits != nullptr)
        std::fill(m_bits, m_bits + PixelCount(), colour);
}

CImage CCanvas::Read() const
{
    CImage image;
    if (m_bits == nullptr)
        return image;
    GdiFlush();
    image.width = m_width;
    image.height = m_height;
    image.pixels.assign(m_bits, m_bits + PixelCount());
    for (uint32_t& pixel : image.pixels)
        pixel &= 0x00FFFFFF;
    return image;
}

bool CaptureScreen(const RECT& wanted, CImage& image)
{
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT rect;
    if (!IntersectRect(&rect, &wanted, &screen))
        return false;
    CCanvas canvas(rect.right - rect.left, rect.bottom - rect.top);
    HDC screenDc = GetDC(nullptr);
    const bool ok = canvas.IsValid() && BitBlt(canvas.Dc(), 0, 0, rect.right - rect.left,
                                               rect.bottom - rect.top, screenDc, rect.left,
                                               rect.top, SRCCOPY) != FALSE;
    ReleaseDC(nullptr, screenDc);
    if (ok)
        image = canvas.Read();
    return ok;
}

bool CaptureWindow(HWND window, CImage& image, DWORD timeout)
{
    HWND top = GetAncestor(window, GA_ROOT);
    SetWindowPos(top != nullptr ? top : window, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    const DWORD start = GetTickCount();
    int agreeing = 0;
    CImage last;
    while (GetTickCount() - start < timeout) {
        CImage now;
        if (!CaptureScreen(ReadScreenRect(window), now))
            return false;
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
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            c = '_';
    }
    const std::wstring full = ScreenshotDir() + FromCodePage(file) + L".png";
    if (path != nullptr)
        *path = full;
    return WritePng(ToCodePage(full), image.width, image.height, image.pixels) && settled;
}

}  // namespace robot
