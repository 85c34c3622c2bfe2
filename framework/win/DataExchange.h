// Data exchange between a dialog's members and its controls, run by
// CDialog::UpdateData: towards the controls when the dialog opens, back into
// the members when it is accepted.
#pragma once

#include <windows.h>

#include "framework/CString.h"
#include "framework/win/Window.h"

class CDataExchange {
public:
    CDataExchange(HWND hDialog, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_hDialog(hDialog)
    {
    }

    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    HWND m_hDialog;
};

// Binds the control member to the dialog's control nIDC, in either direction.
// A dialog without that control leaves the member with a null handle.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);

// The text of control nIDC: put into it, or read back from it.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
