// A combo box of a dialog.
#pragma once

#include "framework/win/Window.h"

// Wraps three combo box messages and passes on the control's own result, so CB_ERR (-1) from
// GetCurSel means no selection.
class CComboBox : public CWnd {
public:
    int AddString(const char* text)
    {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, nSelect)); }
};
