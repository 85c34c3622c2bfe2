// CString::FormatMessage: the semantics of Windows FormatMessage with
// FORMAT_MESSAGE_FROM_STRING and string inserts, written out so that portable
// code formats exactly as the program does on Windows.
#include <cstring>
#include <string>

#include "framework/CString.h"

namespace {

// The "!...!" printf format of a string insert: flags, width, precision
// and the conversion 's' (optionally 'hs'). Returns false for anything else,
// which Windows would apply to an argument that is not a string here.
bool ApplyInsertFormat(const std::string& format, const char* insert, std::string& out)
{
    size_t i = 0;
    bool left = false, zero = false;
    for (; i < format.size() && std::strchr("-+ #0", format[i]) != nullptr; ++i) {
        left = left || format[i] == '-';
        zero = zero || format[i] == '0';
    }
    size_t width = 0;
    for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
        width = width * 10 + static_cast<size_t>(format[i] - '0');
    size_t precision = std::string::npos;
    if (i < format.size() && format[i] == '.') {
        precision = 0;
        for (++i; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
            precision = precision * 10 + static_cast<size_t>(format[i] - '0');
    }
    if (i < format.size() && format[i] == 'h')
        ++i;
    if (i + 1 != format.size() || format[i] != 's' || width > 4096)
        return false;

    std::string text(insert);
    if (text.size() > precision)
        text.resize(precision);
    if (text.size() < width) {
        // The Windows C runtime pads a string with zeros under the 0 flag.
        const std::string pad(width - text.size(), zero && !left ? '0' : ' ');
        text = left ? text + pad : pad + text;
    }
    out += text;
    return true;
}

}  // namespace

BOOL CString::FormatMessageList(const char* format, const char* const* inserts, int count)
{
    std::string out;
    const char* p = format;
    auto fail = [this] {
        m_text.clear();
        return FALSE;
    };

    while (*p != '\0') {
        const char ch = *p++;
        if (ch == '\r' || ch == '\n') {
            // Any bare CR or LF, and a CR LF pair, become one CR LF.
            if (ch == '\r' && *p == '\n')
                ++p;
            out += "\r\n";
            continue;
        }
        if (ch != '%') {
            out += ch;
            continue;
        }

        const char escape = *p++;
        if (escape == '\0')
            return fail();
        if (escape >= '1' && escape <= '9') {
            int number = escape - '0';
            if (*p >= '0' && *p <= '9')
                number = number * 10 + (*p++ - '0');
            if (number > count || inserts[number - 1] == nullptr)
                return fail();
            const char* insert = inserts[number - 1];
            if (*p == '!') {
                const char* end = std::strchr(p + 1, '!');
                if (end == nullptr || !ApplyInsertFormat(std::string(p + 1, end), insert, out))
                    return fail();
                p = end + 1;
            } else {
                out += insert;
            }
            continue;
        }
        switch (escape) {
        case '0':
            m_text.swap(out);
            return TRUE;
        case 'n':
            out += "\r\n";
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        default:
            // %%, "% ", "%.", "%!" and every other character stand for themselves,
            // a CR or LF included, which then stays bare.
            out += escape;
            break;
        }
    }
    m_text.swap(out);
    return TRUE;
}
