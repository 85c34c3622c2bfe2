// A single-byte string, the framework's text type.
//
// The bytes are kept exactly as given: no code-page conversion, no line-break
// translation, embedded zero bytes allowed when a length is passed. Only
// FormatMessage rewrites line breaks, as the Windows function does.
#pragma once

#include <string>

#include "framework/Types.h"

class CString;

// String id from the module that holds its block of the string table (16
// strings a block): a module that has the block gives its string even
// when that is empty; empty when no module has it. The one reading of the
// string table, by the Win32 framework (framework/win/Resources.h says
// which modules it asks): LoadString and FormatMessage on a string id are
// made on it.
CString AfxLoadString(unsigned int id);

class CString {
public:
    CString() = default;
    CString(const char* text);  // null gives the empty string
    CString(const char* text, int length);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char* GetString() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    char GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }

    // Byte-wise comparison of unsigned bytes (negative, zero, positive); a
    // C string ends at its terminator, a CString holds its whole length.
    int Compare(const char* other) const;
    int Compare(const CString& other) const;

    CString& operator=(const char* text);
    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    // Substrings; counts and positions are clamped to the string.
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    // Removes every trailing occurrence of ch.
    CString& TrimRight(char ch);

    // printf semantics.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Windows FormatMessage semantics on a string, every insert a string:
    // %1 to %99 insert the first to 99th insert, optionally with a printf
    // format of an 's' conversion between '!' (%1!5s!); %0 ends the
    // text; %n gives CR LF, %r a bare CR, %t a tab; % followed by any other
    // character gives that character. A bare LF or a bare CR in the format
    // becomes CR LF; inserts are copied unchanged. Returns FALSE, leaving the
    // string empty, for a format that Windows refuses (a trailing %, an
    // unterminated or non-string !format!), for a width past 4096, and for
    // an insert number past the inserts given, where Windows would read past
    // its arguments.
    template <typename... Inserts>
    BOOL FormatMessage(const char* format, const Inserts&... inserts)
    {
        const char* list[] = {InsertText(inserts)..., nullptr};
        return FormatMessageList(format, list, static_cast<int>(sizeof...(inserts)));
    }
    BOOL FormatMessageList(const char* format, const char* const* inserts, int count);

    // The same with the format taken from the string table; FALSE, leaving
    // the string empty, when the current resource module lacks the string.
    template <typename... Inserts>
    BOOL FormatMessage(unsigned int formatId, const Inserts&... inserts)
    {
        const CString format = AfxLoadString(formatId);
        if (format.IsEmpty()) {
            Empty();
            return FALSE;
        }
        return FormatMessage(format.GetString(), inserts...);
    }

    // The string of that id from the current resource module; FALSE, leaving
    // the string empty, when the module has none or an empty one.
    // Inline, so that windows.h, which makes LoadString a macro, renames it
    // alike wherever it is seen.
    BOOL LoadString(unsigned int id)
    {
        *this = AfxLoadString(id);
        return IsEmpty() ? FALSE : TRUE;
    }

private:
    static const char* InsertText(const char* text) { return text; }
    static const char* InsertText(const CString& text) { return text.GetString(); }

    std::string m_text;
};

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, const char* right);
CString operator+(const char* left, const CString& right);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
