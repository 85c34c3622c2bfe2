#include "framework/win/MessageBox.h"

#include "framework/win/WinApp.h"

int AfxMessageBox(const char* text, UINT type, UINT)
{
    if ((type & MB_ICONMASK) == 0)
        type |= MB_ICONEXCLAMATION;
    const CString caption = AfxGetAppName();
    return MessageBoxA(GetActiveWindow(), text, caption.GetString(), type);
}
