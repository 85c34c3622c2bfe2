// The About box: the program's version and build code. Its OK and Cancel
// are the framework's.
#pragma once

#include "framework/CString.h"
#include "framework/win/Dialog.h"

class CAboutDialog : public CDialog {
public:
    // The box is modal to hWndParent, the dialog it was opened from.
    explicit CAboutDialog(HWND hWndParent = nullptr);

    CString m_strBuildCode;  // field IDC_BUILD_CODE

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
