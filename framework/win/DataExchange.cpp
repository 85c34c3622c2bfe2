#include "framework/win/DataExchange.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control)
{
    // Each showing creates new windows, so the handle is taken every time.
    control.m_hWnd = ::GetDlgItem(pDX->m_hDialog, nIDC);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd field;
    DDX_Control(pDX, nIDC, field);
    if (pDX->m_bSaveAndValidate)
        value = field.GetWindowText();
    else
        field.SetWindowText(value);
}
