// Finding files in the current folder by a name pattern, as the main dialog
// looks for a firmware file: the one other piece of file access the program
// needs, implemented by each build beside the file reader (ReadOnlyFile.h).
//
//   win/FileSearch.cpp    FindFirstFileA, FindNextFileA and FindClose: the
//                         system's own matching, which also looks at the 8.3
//                         short name of a long one, and the system's order.
//   posix/FileSearch.cpp  the entries of the folder in the order the system
//                         lists them, matched by MatchFileNamePattern against
//                         their names alone.
//
// Both find directories as well as files (the caller opens each name and
// skips what it cannot read), and "." and ".." when a pattern matches them.
#pragma once

#include <memory>

class CFileSearch {
public:
    // Ends the search.
    virtual ~CFileSearch() {}

    // The name found last: a name in the searched folder, without a folder
    // part, so that it opens relative to that folder. Valid until the next
    // call of Next or the end of the search.
    virtual const char* GetName() const = 0;
    // Moves on to the next matching name; false, the search then at its end,
    // when there is none.
    virtual bool Next() = 0;
};

// Starts a search of the current folder for the names that match pattern,
// with its first name found. Null when no name matches, or when the folder
// cannot be searched.
std::unique_ptr<CFileSearch> StartFileSearch(const char* pattern);

// The wildcards of a search pattern as Windows applies them to a long name:
// '*' stands for any run of characters, none included, '?' for exactly one,
// and every other character for itself, ASCII letters in either case (the
// Windows file systems compare names without case). The native search
// matches with it. Windows' own quirks for patterns ending in '.' or '?' and
// its matching of 8.3 short names are not reproduced: the program's patterns
// are plain file names.
bool MatchFileNamePattern(const char* name, const char* pattern);
