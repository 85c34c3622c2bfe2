// The consent dialog: the agreement text, read-only, a prompt below it, and
// "I Agree" (IDOK) and "I Don't Agree" (IDCANCEL). Both, and Enter, Escape
// and the close box, are the framework's: the dialog ends with IDOK or
// IDCANCEL and decides nothing itself.
#pragma once

#include "framework/win/Edit.h"
#include "ui/win/UpdaterDialog.h"

class CConsentDialog : public CUpdaterDialog {
public:
    explicit CConsentDialog(HWND hWndParent = nullptr);

    CEdit m_editPrompt;     // IDC_CONSENT_PROMPT
    CEdit m_editAgreement;  // IDC_AGREEMENT_TEXT, white

protected:
    // The base's look, then the agreement from the current resource module
    // (left empty when the module has none) and string 102 as the prompt.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
