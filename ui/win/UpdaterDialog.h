// The look shared by the program's dialogs: the program icon, one fixed
// title naming the product and the drive (with a build's note after it,
// ui/win/DialogNote.h), an About entry at the end of the system menu, and
// white read-only fields for the agreement text.
#pragma once

#include <windows.h>

#include "framework/win/Brush.h"
#include "framework/win/Dialog.h"

class CUpdaterDialog : public CDialog {
public:
    static constexpr const char* kTitle = "ZVP Updater[ RX-318K-P VD.AD ]";

    // Loads the program icon from the language module, else from the
    // program; without one the icon stays null and the dialog shows the
    // system's.
    CUpdaterDialog(UINT nIDTemplate, HWND hWndParent = nullptr);

    // Read-only fields in this set are drawn white with black text.
    static bool IsWhiteField(int nID);

    HICON m_hIcon;
    CBrush m_brushWhite;  // from OnInitDialog on
    COLORREF m_crText;

protected:
    // Derived dialogs call this first and may set their own title after it.
    BOOL OnInitDialog() override;
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // The About entry opens the About box; every other command is the system's.
    BOOL OnSysCommand(UINT nID, LPARAM lParam);
    HBRUSH OnCtlColor(HDC hDC, HWND hWnd, UINT nCtlColor);
};
