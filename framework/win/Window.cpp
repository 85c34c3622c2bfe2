/*
 * Fetches a window's text in two steps, length first, then the characters into a buffer of that
 * size.
 */
#include "framework/win/Window.h"

#include <vector>

CString CWnd::GetWindowText() const
{
    const int length = ::GetWindowTextLengthA(m_hWnd);
    if (length <= 0)
        return CString();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    // The text may change between the two calls, so the count copied, not the length, sizes the
    // result.
    const int copied = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
    return CString(buffer.data(), copied);
}
