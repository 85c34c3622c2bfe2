/*
 * Turns the system language's text into a full module path in three steps: leading digits become a
 * number, the number picks a format, and the format is filled in behind the program's own folder.
 */
#include "app/LanguageModule.h"

int ParseLanguageNumber(const char* text)
{
    int number = 0;
    // Nine digits cannot overflow; a language identifier has four.
    for (int i = 0; text != nullptr && i < 9 && text[i] >= '0' && text[i] <= '9'; ++i)
        number = number * 10 + (text[i] - '0');
    return number;
}

const char* LanguageModuleFormat(int number)
{
    // The labels are hexadecimal digits read as decimal: "0411" arrives as 411, not 1041, and
    // "040C" stops at the letter and arrives as 40.
    switch (number) {
    case 404: return "%s_CN.DLL";
    case 407: return "%s_DE.DLL";
    case 411: return "%s_JP.DLL";
    default: return nullptr;
    }
}

BOOL MakeLanguageModulePath(const char* drive, const char* dir, const char* name,
                            const char* format, CString& path)
{
    path.Empty();
    if (dir == nullptr || dir[0] == '\0' || format == nullptr)
        return FALSE;
    CString file;
    file.Format(format, name);
    CString full = CString(drive) + dir + file;
    if (full.GetLength() > kLanguageModulePathLimit)
        return FALSE;
    path = full;
    return TRUE;
}
