#include "ui/win/ConsentDialog.h"

#include "framework/win/Resources.h"
#include "res/resource.h"

CConsentDialog::CConsentDialog(HWND hWndParent) : CUpdaterDialog(IDD_CONSENT, hWndParent) {}

void CConsentDialog::DoDataExchange(CDataExchange* pDX)
{
    CUpdaterDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONSENT_PROMPT, m_editPrompt);
    DDX_Control(pDX, IDC_AGREEMENT_TEXT, m_editAgreement);
}

BOOL CConsentDialog::OnInitDialog()
{
    CUpdaterDialog::OnInitDialog();

    // Exactly as many bytes as the resource holds: it ends without a zero.
    // A language module without the text gives the program's own; without
    // any the field stays empty, and nothing is said.
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEA(IDR_LICENSE), "LICENSE");
    const HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(IDR_LICENSE), "LICENSE");
    const HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
    const void* text = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (text != nullptr) {
        const DWORD size = ::SizeofResource(module, found);
        m_editAgreement.SetWindowText(CString(static_cast<const char*>(text), static_cast<int>(size)));
    }

    CString prompt;
    prompt.FormatMessage(IDS_CONSENT_PROMPT);
    m_editPrompt.SetWindowText(prompt);
    return TRUE;
}
