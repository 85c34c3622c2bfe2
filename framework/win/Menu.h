// A menu handle, non-owning: the system menu belongs to its window.
#pragma once

#include <windows.h>

class CMenu {
public:
    explicit CMenu(HMENU hMenu) : m_hMenu(hMenu) {}

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr)
    {
        return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
    }

    HMENU m_hMenu;
};
