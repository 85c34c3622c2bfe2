#include "framework/win/MessageBox.h"

#include "framework/MessageBoxType.h"
#include "framework/win/WinApp.h"

// Portable code chooses boxes and judges results with these values; the
// Win32 calls take them unchanged.
static_assert(kBoxOk == MB_OK && kBoxYesNo == MB_YESNO, "message box buttons");
static_assert(kBoxIconError == MB_ICONERROR && kBoxIconQuestion == MB_ICONQUESTION &&
                  kBoxIconWarning == MB_ICONWARNING,
              "message box icons");
static_assert(kIdOk == IDOK && kIdCancel == IDCANCEL && kIdYes == IDYES && kIdNo == IDNO,
              "buttons pressed and dialog results");

int AfxMessageBox(const char* text, UINT type, UINT)
{
    if ((type & MB_ICONMASK) == 0)
        type |= MB_ICONEXCLAMATION;
    const CString caption = AfxGetAppName();
    return MessageBoxA(GetActiveWindow(), text, caption.GetString(), type);
}
