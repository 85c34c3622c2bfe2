// The About box: the program's version and build code, and the build's
// note on a line of its own when one is set (ui/win/DialogNote.h). Its OK
// and Cancel are the framework's.
#pragma once

#include "framework/CString.h"
#include "framework/win/Dialog.h"

class CAboutDialog : public CDialog {
public:
    // The box is modal to hWndParent, the dialog it was opened from.
    explicit CAboutDialog(HWND hWndParent = nullptr);

    CString m_strBuildCode;  // field IDC_BUILD_CODE

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The note's line, between the build code and OK, in the box's font.
    void AddNoteLine(const CString& note);
};
