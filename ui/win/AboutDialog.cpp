#include "ui/win/AboutDialog.h"

#include "res/resource.h"

CAboutDialog::CAboutDialog(HWND hWndParent)
    : CDialog(IDD_ABOUTBOX, hWndParent), m_strBuildCode("47RX31KPQ0M5")
{
}

void CAboutDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BUILD_CODE, m_strBuildCode);
}
