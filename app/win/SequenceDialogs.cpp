/*
 * Hands each dialog's DoModal result back as an int, which outlives the local dialog object.
 */
#include "app/win/SequenceDialogs.h"

#include "ui/win/ConsentDialog.h"
#include "ui/win/MainDialog.h"

int CWin32SequenceDialogs::RunConsentDialog()
{
    CConsentDialog dialog;
    return static_cast<int>(dialog.DoModal());
}

int CWin32SequenceDialogs::RunMainDialog()
{
    CMainDialog dialog(m_app);
    return static_cast<int>(dialog.DoModal());
}
