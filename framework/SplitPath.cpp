/*
 * Cuts a path into drive, directory, name and extension by position alone, so the four parts
 * joined give the path back.
 */
#include "framework/SplitPath.h"

#include <cctype>
#include <cstring>

CPathParts SplitPath(const char* path)
{
    CPathParts parts;
    if (path == nullptr)
        return parts;
    const CString whole(path);
    int first = 0;
    if (whole.GetLength() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        parts.m_strDrive = whole.Left(2);
        first = 2;
    }
    int nameStart = first;
    for (int i = first; i < whole.GetLength(); ++i) {
        if (path[i] == '\\' || path[i] == '/')
            nameStart = i + 1;
    }
    parts.m_strDir = whole.Mid(first, nameStart - first);
    // Searching from nameStart keeps a dot in a folder out of it: "C:\a.b\run" gives the name
    // "run" and an empty extension.
    const char* dot = std::strrchr(path + nameStart, '.');
    const int extStart = dot != nullptr ? static_cast<int>(dot - path) : whole.GetLength();
    parts.m_strName = whole.Mid(nameStart, extStart - nameStart);
    parts.m_strExt = whole.Mid(extStart);
    return parts;
}
