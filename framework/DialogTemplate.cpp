#include "framework/DialogTemplate.h"

namespace {

constexpr uint16_t kOrdinalMark = 0xFFFF;
constexpr uint16_t kExtendedSignature = 0xFFFF;
constexpr uint32_t kDsSetFont = 0x40;  // DS_SETFONT, also part of DS_SHELLFONT
constexpr uint16_t kStaticClassOrdinal = 0x0082;

// Fixed parts of the records, as laid out in the resource.
constexpr size_t kPlainHeaderSize = 18;     // style, exStyle, count, x, y, cx, cy
constexpr size_t kExtendedHeaderSize = 26;  // version, signature, helpId, exStyle, style, count, x, y, cx, cy
constexpr size_t kPlainItemSize = 18;       // style, exStyle, x, y, cx, cy, id
constexpr size_t kExtendedItemSize = 24;    // helpId, exStyle, style, x, y, cx, cy, id

// Reads little-endian fields forward; once a read would leave the bytes it
// stays failed, and every later read gives 0.
class CCursor {
public:
    CCursor(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool Ok() const { return m_ok; }
    size_t Offset() const { return m_offset; }

    void Skip(size_t count)
    {
        if (!Has(count))
            return;
        m_offset += count;
    }
    uint16_t Word()
    {
        if (!Has(2))
            return 0;
        const uint16_t value = static_cast<uint16_t>(m_bytes[m_offset] | (m_bytes[m_offset + 1] << 8));
        m_offset += 2;
        return value;
    }
    uint32_t Dword()
    {
        const uint32_t low = Word();
        return low | (static_cast<uint32_t>(Word()) << 16);
    }
    // Records of a template start on four-byte boundaries of the resource.
    void AlignToDword()
    {
        const size_t padding = (4 - m_offset % 4) % 4;
        if (m_offset + padding > m_size) {
            // The last item may end without its padding.
            m_offset = m_size;
            return;
        }
        m_offset += padding;
    }
    // A zero-terminated UTF-16 text.
    std::vector<uint16_t> Text()
    {
        std::vector<uint16_t> text;
        for (uint16_t c = Word(); m_ok && c != 0; c = Word())
            text.push_back(c);
        return text;
    }
    // A field that is empty (0), an ordinal (0xFFFF then the id) or a text;
    // the ordinal, 0 for the others, the text in text.
    uint16_t OrdinalOrText(std::vector<uint16_t>* text)
    {
        const uint16_t first = Word();
        if (first == 0)
            return 0;
        if (first == kOrdinalMark)
            return Word();
        m_offset -= 2;
        std::vector<uint16_t> read = Text();
        if (text != nullptr)
            *text = read;
        return 0;
    }

private:
    bool Has(size_t count)
    {
        // Written so that offset + count cannot overflow.
        if (!m_ok || count > m_size - m_offset) {
            m_ok = false;
            return false;
        }
        return true;
    }

    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_offset = 0;
    bool m_ok = true;
};

}  // namespace

bool ReadDialogTemplateItems(const uint8_t* bytes, size_t size,
                             std::vector<CDialogTemplateItem>& items)
{
    items.clear();
    if (bytes == nullptr)
        return false;
    CCursor cursor(bytes, size);
    cursor.Word();
    const bool extended = cursor.Word() == kExtendedSignature;
    cursor = CCursor(bytes, size);

    uint32_t style = 0;
    uint16_t count = 0;
    if (extended) {
        cursor.Skip(8);  // version, signature, help id
        cursor.Dword();  // extended style
        style = cursor.Dword();
        count = cursor.Word();
        cursor.Skip(kExtendedHeaderSize - 18);
    } else {
        style = cursor.Dword();
        cursor.Dword();  // extended style
        count = cursor.Word();
        cursor.Skip(kPlainHeaderSize - 10);
    }
    cursor.OrdinalOrText(nullptr);  // menu
    cursor.OrdinalOrText(nullptr);  // window class
    cursor.Text();                  // caption
    if (style & kDsSetFont) {
        cursor.Word();  // point size
        if (extended)
            cursor.Skip(4);  // weight, italic, character set
        cursor.Text();
    }

    std::vector<CDialogTemplateItem> read;
    for (uint16_t i = 0; i < count && cursor.Ok(); ++i) {
        cursor.AlignToDword();
        CDialogTemplateItem item;
        if (extended) {
            cursor.Dword();  // help id
            cursor.Dword();  // extended style
            item.m_dwStyle = cursor.Dword();
            cursor.Skip(kExtendedItemSize - 12);
        } else {
            item.m_dwStyle = cursor.Dword();
            cursor.Skip(kPlainItemSize - 4);
        }
        item.m_nClassOrdinal = cursor.OrdinalOrText(&item.m_className);
        item.m_nTitleOrdinal = cursor.OrdinalOrText(nullptr);
        const uint16_t creationData = cursor.Word();
        cursor.Skip(creationData);
        if (cursor.Ok())
            read.push_back(item);
    }
    if (!cursor.Ok())
        return false;
    items = read;
    return true;
}

bool IsStaticItem(const CDialogTemplateItem& item)
{
    if (item.m_nClassOrdinal == kStaticClassOrdinal)
        return true;
    static const char kStatic[] = "static";
    if (item.m_className.size() != sizeof kStatic - 1)
        return false;
    for (size_t i = 0; i < item.m_className.size(); ++i) {
        uint16_t c = item.m_className[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<uint16_t>(c - 'A' + 'a');
        if (c != static_cast<uint8_t>(kStatic[i]))
            return false;
    }
    return true;
}
