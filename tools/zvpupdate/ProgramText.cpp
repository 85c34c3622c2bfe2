#include "tools/zvpupdate/ProgramText.h"

#include "framework/CString.h"
#include "res/lang/en/Texts.h"

namespace {

// The macros hold .rc string literals ("" for one double quote, \r and \n
// escapes); taken as the compiler would, "" would end one literal and start
// another, so each is taken as written and read as the resource compiler
// reads it.
#define ZVP_AS_WRITTEN(text) #text
#define ZVP_WRITTEN(text) ZVP_AS_WRITTEN(text)

struct WrittenString {
    unsigned id;
    const char* written;
};

const WrittenString kStrings[] = {
    {106, ZVP_WRITTEN(ZVP_STRING_106)}, {107, ZVP_WRITTEN(ZVP_STRING_107)},
    {108, ZVP_WRITTEN(ZVP_STRING_108)}, {109, ZVP_WRITTEN(ZVP_STRING_109)},
    {110, ZVP_WRITTEN(ZVP_STRING_110)}, {111, ZVP_WRITTEN(ZVP_STRING_111)},
    {112, ZVP_WRITTEN(ZVP_STRING_112)}, {113, ZVP_WRITTEN(ZVP_STRING_113)},
    {114, ZVP_WRITTEN(ZVP_STRING_114)}, {115, ZVP_WRITTEN(ZVP_STRING_115)},
    {116, ZVP_WRITTEN(ZVP_STRING_116)}, {117, ZVP_WRITTEN(ZVP_STRING_117)},
    {118, ZVP_WRITTEN(ZVP_STRING_118)}, {119, ZVP_WRITTEN(ZVP_STRING_119)},
};

// An .rc literal's text: between its outer quotes, "" one quote, the
// escapes \r \n \t \\ as the resource compiler reads them.
std::string ReadRcLiteral(const std::string& literal)
{
    std::string text;
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"')
        return text;
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        const char c = literal[i];
        if (c == '"' && literal[i + 1] == '"' && i + 2 < literal.size()) {
            text += '"';
            ++i;
        } else if (c == '\\' && i + 2 < literal.size()) {
            const char e = literal[++i];
            text += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace

std::string ProgramString(unsigned id, const std::vector<std::string>& inserts)
{
    for (const WrittenString& entry : kStrings) {
        if (entry.id != id)
            continue;
        std::vector<const char*> args;
        for (const std::string& insert : inserts)
            args.push_back(insert.c_str());
        CString formatted;
        if (!formatted.FormatMessageList(ReadRcLiteral(entry.written).c_str(), args.data(),
                                         static_cast<int>(args.size())))
            return std::string();
        std::string text;
        for (const char* p = formatted.GetString(); *p != '\0'; ++p) {
            if (*p != '\r')
                text += *p;
        }
        return text;
    }
    return std::string();
}

std::string ProgramStringFirstLine(unsigned id, const std::vector<std::string>& inserts)
{
    const std::string text = ProgramString(id, inserts);
    return text.substr(0, text.find('\n'));
}
