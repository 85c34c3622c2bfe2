/*
 * Writes a message or a box type as one line of text for tests to compare, and reads such a line
 * back. Describe and ParseMessage handle the parts in order, joined by '+', and ParseMessage keeps
 * a single index that each step leaves just past what it has read. The box type functions share
 * the two tables below, so an entry added there is both written and read.
 */
#include "tests/ui/MessageText.h"

#include <cstdlib>
#include <vector>

#include "framework/MessageBoxType.h"

namespace ui_test {

namespace {

const struct {
    unsigned type;
    const char* name;
} kButtons[] = {{kBoxOk, "ok"}, {kBoxYesNo, "yes/no"}};

const struct {
    unsigned type;
    const char* name;
} kIcons[] = {{kBoxIconError, "error"}, {kBoxIconQuestion, "question"}, {kBoxIconWarning, "warning"}};

// A quoted text from at, its \r and \n read back; at ends past the closing
// quote. False when it is not closed.
bool ReadQuoted(const std::string& text, size_t& at, std::string& value)
{
    value.clear();
    if (at >= text.size() || text[at] != '"')
        return false;
    for (++at; at < text.size(); ++at) {
        if (text[at] == '"') {
            ++at;
            return true;
        }
        // A backslash is an escape only before r or n; anywhere else it is kept as an ordinary
        // character.
        if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == 'r' || text[at + 1] == 'n')) {
            value += text[++at] == 'r' ? '\r' : '\n';
            continue;
        }
        value += text[at];
    }
    return false;
}

}  // namespace

std::string Describe(const CMessage& message)
{
    std::string out;
    for (const CMessage::Part& part : message.m_parts) {
        if (!out.empty())
            out += "+";
        // Id 0 marks a compiled-in text; other parts are string ids.
        if (part.m_nStringId == 0) {
            out += "\"";
            for (const char* p = part.m_strText; *p != '\0'; ++p)
                out += *p == '\r' ? std::string("\\r")
                    : *p == '\n'  ? std::string("\\n")
                                  : std::string(1, *p);
            out += "\"";
            continue;
        }
        out += std::to_string(part.m_nStringId);
        // The first insert opens the bracket, and later ones close the quote before them: 116 with
        // inserts A and B gives 116("A","B").
        for (size_t i = 0; i < part.m_inserts.size(); ++i)
            out += (i == 0 ? "(\"" : "\",\"") + std::string(part.m_inserts[i]);
        if (!part.m_inserts.empty())
            out += "\")";
    }
    return out;
}

std::string DescribeBoxType(unsigned type)
{
    std::string buttons = "?";
    // The low four bits select the buttons and the next four the icon; a value in neither table
    // shows as "?".
    for (const auto& b : kButtons) {
        if ((type & 0x0F) == b.type)
            buttons = b.name;
    }
    if ((type & 0xF0) == 0)
        return buttons;
    for (const auto& icon : kIcons) {
        if ((type & 0xF0) == icon.type)
            return buttons + " " + icon.name;
    }
    return buttons + " ?";
}

bool ParseMessage(const std::string& description, CMessage& message)
{
    message = CMessage();
    size_t at = 0;
    while (at < description.size()) {
        // The test itself steps over the '+'. After a trailing '+' the index stands on the
        // string's terminating null, which strtoul reads as 0, so the description is refused.
        if (!message.m_parts.empty() && description[at++] != '+')
            return false;
        std::string text;
        if (description[at] == '"') {
            if (!ReadQuoted(description, at, text))
                return false;
            message = message.Then(CMessage::Text(text.c_str()));
            continue;
        }
        char* end = nullptr;
        const unsigned long id = std::strtoul(description.c_str() + at, &end, 10);
        // strtoul also gives 0 when it finds no digits, so this refuses stray characters as well
        // as the id reserved for texts.
        if (id == 0)
            return false;
        at = static_cast<size_t>(end - description.c_str());
        std::vector<CString> inserts;
        if (at < description.size() && description[at] == '(') {
            // Each round first steps over the '(' or ',' it stands on, so at least one quoted
            // insert must follow the bracket.
            do {
                ++at;
                if (!ReadQuoted(description, at, text))
                    return false;
                inserts.push_back(text.c_str());
            } while (at < description.size() && description[at] == ',');
            if (at >= description.size() || description[at++] != ')')
                return false;
        }
        message = message.Then(CMessage::String(static_cast<unsigned>(id), inserts));
    }
    // An empty description names no message. After a failure, message may hold the parts read so
    // far.
    return !message.m_parts.empty();
}

bool ParseBoxType(const std::string& description, unsigned& type)
{
    for (const auto& b : kButtons) {
        // Whole names are compared, so extra spaces or a "?" from DescribeBoxType are refused.
        if (description == b.name) {
            type = b.type;
            return true;
        }
        for (const auto& icon : kIcons) {
            if (description == std::string(b.name) + " " + icon.name) {
                type = b.type | icon.type;
                return true;
            }
        }
    }
    return false;
}

}  // namespace ui_test
