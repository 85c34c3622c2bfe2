// A solid brush that owns its GDI object and deletes it with itself.
#pragma once

#include <windows.h>

class CBrush {
public:
    CBrush() = default;
    ~CBrush() { DeleteObject(); }
    CBrush(const CBrush&) = delete;
    CBrush& operator=(const CBrush&) = delete;

    // Replaces the brush held, if any; FALSE when GDI has none to give.
    BOOL CreateSolidBrush(COLORREF color)
    {
        DeleteObject();
        m_hObject = ::CreateSolidBrush(color);
        return m_hObject != nullptr;
    }
    void DeleteObject()
    {
        if (m_hObject != nullptr)
            ::DeleteObject(m_hObject);
        m_hObject = nullptr;
    }
    HBRUSH GetSafeHandle() const { return m_hObject; }

    HBRUSH m_hObject = nullptr;
};
