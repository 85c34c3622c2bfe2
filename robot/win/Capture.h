// Pixels of windows, read from the screen through GDI: under Wine a window
// of another process shows its pixels only on the screen, so the window
// must be on top and not covered while it is read. Tests that capture hold
// a display of their own (each ctest entry runs in a Wine session of its own,
// cmake/wine-session.sh).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace robot {

// Rows from the top; each pixel 0x00RRGGBB.
struct CImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// A 32-bit bitmap with rows from the top, selected into a memory device
// context: screen pixels are copied into it, icons drawn onto it.
class CCanvas {
public:
    CCanvas(int width, int height);
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    bool IsValid() const { return m_bitmap != nullptr; }
    HDC Dc() const { return m_dc; }
    void Fill(uint32_t colour);
    // The pixels drawn so far.
    CImage Read() const;

private:
    size_t PixelCount() const
    {
        return static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    }

    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

// The screen's pixels in rect (clipped to the screen); false when nothing
// of it is on the screen.
bool CaptureScreen(const RECT& rect, CImage& image);

// Brings the window's top-level window to the top, then reads the window's
// area until three reads in a row agree (the window has finished painting)
// or timeout ms pass. False when it never settled or is not on the screen;
// image then holds the last read.
bool CaptureWindow(HWND window, CImage& image, DWORD timeout = 2000);

// CaptureWindow saved as ScreenshotDir()\name.png, characters that do not
// belong in a file name replaced by '_'. False when the capture did not
// settle or the file could not be written; path receives the file's path.
bool SaveScreenshot(HWND window, const std::string& name, std::wstring* path = nullptr);

}  // namespace robot
