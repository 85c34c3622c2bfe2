/*
 * Keeps text as bytes in one std::string and funnels most operations through a few members. Left
 * and both forms of Mid end in one clamping routine, the + operators in +=, and C strings first
 * become a CString, so a null pointer counts as empty text.
 */
#include "framework/CString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

CString::CString(const char* text)
{
    if (text != nullptr)
        m_text = text;
}

CString::CString(const char* text, int length)
{
    if (text != nullptr && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

int CString::Compare(const char* other) const
{
    return Compare(CString(other));
}

int CString::Compare(const CString& other) const
{
    // std::string compares char, which is signed here; text compares as unsigned bytes.
    const size_t common = std::min(m_text.size(), other.m_text.size());
    // Only the shared prefix is compared here; on a tie the shorter text sorts first, so "ab"
    // against "abc" gives -1.
    const int order = std::memcmp(m_text.data(), other.m_text.data(), common);
    if (order != 0)
        return order;
    if (m_text.size() == other.m_text.size())
        return 0;
    return m_text.size() < other.m_text.size() ? -1 : 1;
}

CString& CString::operator=(const char* text)
{
    // Go through a temporary: text may point into this string.
    CString copy(text);
    m_text.swap(copy.m_text);
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    return *this += CString(text);
}

CString& CString::operator+=(char ch)
{
    m_text += ch;
    return *this;
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    const int length = GetLength();
    // Clamp first before count, or length - first could go negative. With "abcde", Mid(3, 9) gives
    // "de" and Mid(-2, 2) gives "ab".
    first = std::clamp(first, 0, length);
    count = std::clamp(count, 0, length - first);
    return CString(m_text.data() + first, count);
}

CString& CString::TrimRight(char ch)
{
    const size_t keep = m_text.find_last_not_of(ch);
    m_text.erase(keep == std::string::npos ? 0 : keep + 1);
    return *this;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list sizing;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length <= 0) {
        m_text.clear();
    } else {
        // One extra byte holds the terminating null, dropped again by resize. Writing to a
        // separate string lets arguments point into this one's text.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<size_t>(length));
        m_text.swap(text);
    }
    va_end(args);
}

CString operator+(const CString& left, const CString& right)
{
    CString result(left);
    result += right;
    return result;
}

CString operator+(const CString& left, const char* right)
{
    return left + CString(right);
}

CString operator+(const char* left, const CString& right)
{
    return CString(left) + right;
}
