/*
 * Turns the bytes of a classic dialog resource into a DialogTemplate. A Reader walks the resource
 * with one offset and one failure flag, and ReadDialogTemplate pulls the fields in the order they
 * are stored, so the order of the reads is the format itself. Fields are not checked one by one: a
 * read past the end yields zero or an empty string, and the flag is looked at before each control
 * and once at the end. The caller's result is written only when the whole template was read.
 */
#include "robot/win/DialogTemplate.h"

#include <cctype>
#include <cstring>

namespace {

// Reads the template front to back; the first read past the end sticks.
class Reader {
public:
    Reader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    bool Failed() const { return m_failed; }

    template <typename T>
    T Read()
    {
        T value{};
        if (!Take(sizeof value))
            return value;
        // Take has already moved the offset past the value, so its bytes lie just before m_offset.
        // They are copied because a field after a string need not be aligned for its type.
        std::memcpy(&value, m_data + m_offset - sizeof value, sizeof value);
        return value;
    }
    // A zero-terminated UTF-16 string, as UTF-8 (a language module's texts).
    std::string ReadString()
    {
        std::wstring wide;
        // A failed read returns 0 too, so a string without a terminator stops at the end of the
        // resource and leaves Failed() set.
        for (WORD ch = Read<WORD>(); ch != 0 && !m_failed; ch = Read<WORD>())
            wide += static_cast<wchar_t>(ch);
        if (wide.empty())
            return std::string();
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                               nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length,
                            nullptr, nullptr);
        return text;
    }
    // A name or an ordinal: nothing (0), an ordinal (0xFFFF, n) or a string.
    std::string ReadNameOrOrdinal()
    {
        if (!Take(sizeof(WORD)))
            return std::string();
        WORD first = 0;
        std::memcpy(&first, m_data + m_offset - sizeof first, sizeof first);
        if (first == 0)
            return std::string();
        // The words 0xFFFF, 0x0080 come back as "#128".
        if (first == 0xFFFF)
            return "#" + std::to_string(Read<WORD>());
        // The word was the string's first character, so step back and let ReadString take it
        // again.
        m_offset -= sizeof first;
        return ReadString();
    }
    // Counted from the start of the resource: offset 26 skips 2 bytes, and the outer % 4 makes
    // offset 28 skip none instead of 4.
    void AlignToDword() { Take((4 - m_offset % 4) % 4); }

private:
    bool Take(size_t count)
    {
        // m_offset never passes m_size, so the subtraction cannot wrap, as adding a large count to
        // the offset could.
        if (m_failed || count > m_size - m_offset) {
            m_failed = true;
            return false;
        }
        m_offset += count;
        return true;
    }

    const BYTE* m_data;
    size_t m_size;
    size_t m_offset = 0;
    bool m_failed = false;
};

// Atoms 0x80 to 0x85 index the table: "#129" is 0x81, entry 1, "edit". An ordinal outside that
// range stays as "#n".
std::string ControlClassName(const std::string& name)
{
    static const char* const kPredefined[] = {"button", "edit", "static", "listbox", "scrollbar",
                                              "combobox"};
    if (name.size() > 1 && name[0] == '#') {
        const unsigned long atom = std::stoul(name.substr(1));
        if (atom >= 0x80 && atom < 0x80 + sizeof kPredefined / sizeof kPredefined[0])
            return kPredefined[atom - 0x80];
    }
    std::string lower;
    for (char ch : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

void ReadPlace(Reader& reader, DialogFrame& frame)
{
    frame.x = reader.Read<short>();
    frame.y = reader.Read<short>();
    frame.cx = reader.Read<short>();
    frame.cy = reader.Read<short>();
}

}  // namespace

std::string ReadDialogTemplate(HMODULE module, UINT id, DialogTemplate& result)
{
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
    HGLOBAL loaded = resource != nullptr ? LoadResource(module, resource) : nullptr;
    const BYTE* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (data == nullptr)
        return "no dialog template " + std::to_string(id);
    Reader reader(data, SizeofResource(module, resource));

    // The words 1 and 0xFFFF open an extended template. In a classic one they are the two halves
    // of the style, so reading starts again below with a fresh Reader.
    if (reader.Read<WORD>() == 1 && reader.Read<WORD>() == 0xFFFF)
        return "template " + std::to_string(id) + " is a DIALOGEX template";
    reader = Reader(data, SizeofResource(module, resource));
    DialogTemplate t;
    t.frame.style = reader.Read<DWORD>();
    t.frame.exStyle = reader.Read<DWORD>();
    const WORD count = reader.Read<WORD>();
    ReadPlace(reader, t.frame);
    t.menu = reader.ReadNameOrOrdinal();
    t.className = reader.ReadNameOrOrdinal();
    t.caption = reader.ReadString();
    // These two fields exist only with DS_SETFONT; read without it, they would swallow the start
    // of the first control.
    if (t.frame.style & DS_SETFONT) {
        t.pointSize = reader.Read<WORD>();
        t.font = reader.ReadString();
    }
    for (WORD i = 0; i < count && !reader.Failed(); ++i) {
        reader.AlignToDword();
        DialogItem item;
        item.frame.style = reader.Read<DWORD>();
        item.frame.exStyle = reader.Read<DWORD>();
        ReadPlace(reader, item.frame);
        item.id = reader.Read<WORD>();
        item.className = ControlClassName(reader.ReadNameOrOrdinal());
        item.text = reader.ReadNameOrOrdinal();
        // After a failed read this is 0, so a template cut short is reported as such below and not
        // as one with creation data.
        if (reader.Read<WORD>() != 0)
            return "control " + std::to_string(i) + " of template " + std::to_string(id) +
                   " carries creation data, which the program's templates never do";
        t.items.push_back(item);
    }
    if (reader.Failed())
        return "template " + std::to_string(id) + " ends before its last control";
    result = t;
    return std::string();
}
