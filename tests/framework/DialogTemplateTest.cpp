// Reading a dialog template's items: both forms, the fields that come
// before the items, creation data, and every template cut short.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/DialogTemplate.h"

namespace {

// A template written field by field, as a resource compiler lays it out.
class CTemplateBytes {
public:
    CTemplateBytes& Word(uint16_t value)
    {
        m_bytes.push_back(static_cast<uint8_t>(value));
        m_bytes.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    CTemplateBytes& Dword(uint32_t value) { return Word(static_cast<uint16_t>(value)).Word(static_cast<uint16_t>(value >> 16)); }
    CTemplateBytes& Text(const std::string& text)
    {
        for (char c : text)
            Word(static_cast<uint8_t>(c));
        return Word(0);
    }
    CTemplateBytes& Ordinal(uint16_t id) { return Word(0xFFFF).Word(id); }
    CTemplateBytes& Align()
    {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

constexpr uint32_t kSsBitmap = 0x0E;
constexpr uint32_t kSsIcon = 0x03;
constexpr uint32_t kDsSetFont = 0x40;

// Three items: a picture by ordinal class, a button with a text and two
// bytes of creation data, an icon whose class is named "STATIC".
std::vector<uint8_t> PlainTemplate()
{
    CTemplateBytes t;
    t.Dword(kDsSetFont | 0x80000000).Dword(0).Word(3).Word(0).Word(0).Word(267).Word(173);
    t.Word(0).Word(0).Text("Licens Consent").Word(8).Text("MS Sans Serif");
    t.Align().Dword(0x50000000 | kSsBitmap).Dword(0).Word(7).Word(7).Word(170).Word(21).Word(0xFFFF);
    t.Ordinal(0x0082).Ordinal(130).Word(0);
    t.Align().Dword(0x50010000).Dword(0).Word(210).Word(152).Word(50).Word(14).Word(1);
    t.Ordinal(0x0080).Text("I Agree").Word(2).Word(0xABCD);
    t.Align().Dword(0x50000000 | kSsIcon).Dword(0).Word(11).Word(17).Word(20).Word(20).Word(0xFFFF);
    t.Text("STATIC").Ordinal(128).Word(0);
    return t.Bytes();
}

// The same items in the extended form, with a menu and a class by name.
std::vector<uint8_t> ExtendedTemplate()
{
    CTemplateBytes t;
    t.Word(1).Word(0xFFFF).Dword(0).Dword(0).Dword(kDsSetFont | 0x80000000).Word(2);
    t.Word(0).Word(0).Word(267).Word(173);
    t.Ordinal(5).Text("SomeClass").Text("Caption").Word(8).Word(400).Word(0x0100).Text("Tahoma");
    t.Align().Dword(0).Dword(0).Dword(0x50000000 | kSsBitmap).Word(7).Word(7).Word(170).Word(21);
    t.Dword(0xFFFFFFFF).Ordinal(0x0082).Ordinal(130).Word(0);
    t.Align().Dword(0).Dword(0).Dword(0x50010000).Word(210).Word(152).Word(50).Word(14).Dword(1);
    t.Text("Button").Text("OK").Word(0);
    return t.Bytes();
}

TEST(DialogTemplate, ReadsTheItemsOfBothForms)
{
    std::vector<CDialogTemplateItem> items;
    const std::vector<uint8_t> plain = PlainTemplate();
    ASSERT_TRUE(ReadDialogTemplateItems(plain.data(), plain.size(), items));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].m_dwStyle & 0x1F, kSsBitmap);
    EXPECT_TRUE(IsStaticItem(items[0]));
    EXPECT_EQ(items[0].m_nTitleOrdinal, 130);
    EXPECT_FALSE(IsStaticItem(items[1]));
    EXPECT_EQ(items[1].m_nClassOrdinal, 0x0080);
    EXPECT_EQ(items[1].m_nTitleOrdinal, 0) << "a text title";
    EXPECT_TRUE(IsStaticItem(items[2])) << "the class by name, in any case";
    EXPECT_EQ(items[2].m_dwStyle & 0x1F, kSsIcon);
    EXPECT_EQ(items[2].m_nTitleOrdinal, 128) << "after the creation data of the item before";

    const std::vector<uint8_t> extended = ExtendedTemplate();
    ASSERT_TRUE(ReadDialogTemplateItems(extended.data(), extended.size(), items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(IsStaticItem(items[0]));
    EXPECT_EQ(items[0].m_nTitleOrdinal, 130);
    EXPECT_EQ(items[0].m_dwStyle & 0x1F, kSsBitmap);
    EXPECT_FALSE(IsStaticItem(items[1]));
    EXPECT_EQ(items[1].m_dwStyle, 0x50010000u);
}

TEST(DialogTemplate, ATemplateCutShortAnywhereIsRefused)
{
    for (const std::vector<uint8_t>& whole : {PlainTemplate(), ExtendedTemplate()}) {
        for (size_t size = 0; size < whole.size(); ++size) {
            std::vector<CDialogTemplateItem> items(1);
            // A copy of exactly size bytes, so a read past it is seen.
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
            EXPECT_FALSE(ReadDialogTemplateItems(cut.data(), cut.size(), items)) << size;
            EXPECT_TRUE(items.empty()) << size;
        }
    }
    std::vector<CDialogTemplateItem> items;
    EXPECT_FALSE(ReadDialogTemplateItems(nullptr, 0, items));
}

TEST(DialogTemplate, CreationDataPastTheEndIsRefused)
{
    std::vector<uint8_t> bytes = PlainTemplate();
    // The last item's creation-data size, the template's last word.
    bytes[bytes.size() - 2] = 4;
    std::vector<CDialogTemplateItem> items;
    EXPECT_FALSE(ReadDialogTemplateItems(bytes.data(), bytes.size(), items));
}

}  // namespace
