/*
 * Builds JSON as plain strings from the inside out: texts and numbers are rendered first, paired
 * with a name, then joined with commas into an object or array. Only JsonString escapes anything;
 * the member, object and array builders paste in the values they are given, so those must already
 * be JSON. Whether bytes from 0x80 up go out raw or escaped is settled once for a whole text, by a
 * strict UTF-8 check.
 */
#include "tools/zvptool/Json.h"

#include <cstdio>

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when none starts there
// (overlong forms, surrogates and values past U+10FFFF included).
size_t Utf8SequenceAt(const std::string& text, size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t value = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // The caller keeps i below the size, so this cannot wrap; comparing i + length instead would
    // need the same care at the end.
    if (text.size() - i < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (next & 0x3F);
    }
    // Indexed by sequence length, the least value that needs that many bytes: E0 9F BF decodes to
    // 0x7FF, below 0x800, and is refused as overlong.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i)
        joined += (i == 0 ? "" : ",") + parts[i];
    return joined;
}

}  // namespace

std::string JsonString(const std::string& text)
{
    const bool utf8 = IsUtf8(text);
    std::string json = "\"";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += ch;
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && !utf8)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(c));
            json += escaped;
        } else {
            json += ch;
        }
    }
    return json + "\"";
}

std::string JsonNumber(uint64_t value)
{
    return std::to_string(value);
}

std::string JsonMember(const char* name, const std::string& value)
{
    return JsonString(name) + ":" + value;
}

std::string JsonObject(const std::vector<std::string>& members)
{
    return "{" + Join(members) + "}";
}

std::string JsonArray(const std::vector<std::string>& values)
{
    return "[" + Join(values) + "]";
}
