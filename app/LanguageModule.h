// Which language module start-up loads. The system's default language
// names it from the program's base name, and it is taken only from the
// program's own folder, never from a search path.
#pragma once

#include "framework/CString.h"
#include "framework/Types.h"

// The language identifier's text (four hexadecimal digits, such as "0411")
// read as a decimal number, leading digits only: "0411" gives 411, and the
// conversion stops at the first other character.
int ParseLanguageNumber(const char* text);

// The module name format for that number, %s standing for the program's
// base name: 404 (Chinese, Taiwan) "%s_CN.DLL", 407 (German) "%s_DE.DLL",
// 411 (Japanese) "%s_JP.DLL"; null for every other number, Chinese (PRC)
// 804 among them.
const char* LanguageModuleFormat(int number);

// The longest module path start-up loads.
constexpr int kLanguageModulePathLimit = 259;

// drive + dir + the format filled with name. FALSE, with path empty, when
// the program's folder is not known (dir empty: the path would be searched
// for) or the path would be longer than kLanguageModulePathLimit.
BOOL MakeLanguageModulePath(const char* drive, const char* dir, const char* name,
                            const char* format, CString& path);
