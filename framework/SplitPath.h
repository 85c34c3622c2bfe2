// A file path in its four parts, as the program's own path is split for its
// title and for the folder of its language modules.
#pragma once

#include "framework/CString.h"

struct CPathParts {
    CString m_strDrive;  // "C:" when the path starts with a letter and a colon, else empty
    CString m_strDir;    // the rest up to and including the last backslash or slash
    CString m_strName;   // what follows, up to its last dot
    CString m_strExt;    // from that dot on, the dot included; empty without one
};

CPathParts SplitPath(const char* path);
