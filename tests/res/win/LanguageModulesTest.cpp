// The shipped language modules against the program's own resources (linked
// into this test from the same script): each module is a 32-bit DLL of
// resources only, all of them in its language; its string table has the
// program's ids, each string the program's inserts and line breaks; its
// templates have the program's controls, classes, styles and places, in a
// font that shows its script (glyphs for every character under Wine too);
// it carries its own agreement and no icon,
// title picture or version, which stay the program's.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "res/resource.h"
#include "robot/win/Paths.h"
#include "robot/win/DialogTemplate.h"

namespace {

using robot::FromHostPath;
using robot::GetEnvironment;

struct ModuleCase {
    const char* suffix;  // of ZvpUpdater_XX.DLL
    LANGID language;
    WORD pointSize;
    const char* font;
};

void PrintTo(const ModuleCase& module, std::ostream* out)
{
    *out << "ZvpUpdater_" << module.suffix << ".DLL";
}

const ModuleCase kModules[] = {
    {"DE", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), 8, "MS Sans Serif"},
    {"JP", MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), 9, "MS UI Gothic"},
    {"CN", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), 9, "PMingLiU"},
};

const UINT kDialogs[] = {IDD_ABOUTBOX, IDD_MAIN, IDD_CONSENT, IDD_PROGRESS};

// A control whose size a translation needs changed (by its place in the
// template, -1 for the dialog itself), and the size it has in that module;
// every other size is the program's.
struct SizeForFit {
    const char* suffix;
    UINT dialog;
    int control;
    short cx, cy;
};
// None: every translation fits the program's sizes (seen in the screenshots
// of the road and of the demonstration's walks in each language).
const std::vector<SizeForFit> kSizesForFit;

std::string ModulePath(const ModuleCase& module)
{
    return GetEnvironment(("ZVP_SHIPPED_MODULE_" + std::string(module.suffix)).c_str());
}

class LanguageModules : public testing::TestWithParam<ModuleCase> {
protected:
    void SetUp() override
    {
        m_path = ModulePath(GetParam());
        ASSERT_FALSE(m_path.empty()) << "no ZVP_SHIPPED_MODULE_" << GetParam().suffix;
        m_module = LoadLibraryExW(FromHostPath(m_path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_module, nullptr) << m_path;
    }
    void TearDown() override
    {
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }

    std::string m_path;
    HMODULE m_module = nullptr;
};

// The module's file, for its PE headers.
std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream in(robot::ToCodePage(FromHostPath(path)), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename T>
bool ReadAt(const std::vector<char>& bytes, size_t offset, T& value)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof value)
        return false;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return true;
}

TEST_P(LanguageModules, IsA32BitDllOfResourcesOnly)
{
    const std::vector<char> bytes = FileBytes(m_path);
    IMAGE_DOS_HEADER dos{};
    ASSERT_TRUE(ReadAt(bytes, 0, dos));
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    IMAGE_NT_HEADERS32 nt{};
    ASSERT_TRUE(ReadAt(bytes, static_cast<size_t>(dos.e_lfanew), nt));
    ASSERT_EQ(nt.Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(nt.FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_EQ(nt.OptionalHeader.AddressOfEntryPoint, 0u) << "an entry point runs when it is loaded";
    EXPECT_EQ(nt.OptionalHeader.SizeOfCode, 0u);

    // Imports: none, or an empty table that names no DLL.
    const IMAGE_DATA_DIRECTORY imports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    EXPECT_LE(imports.Size, sizeof(IMAGE_IMPORT_DESCRIPTOR)) << "the module imports a DLL";
    EXPECT_EQ(nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS].Size, 0u);

    // The one section that may be marked as code holds no instruction: the
    // linker's empty constructor and destructor lists (-1, 0, -1, 0).
    const size_t sections = static_cast<size_t>(dos.e_lfanew) + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                            nt.FileHeader.SizeOfOptionalHeader;
    bool resources = false;
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER section{};
        ASSERT_TRUE(ReadAt(bytes, sections + i * sizeof section, section));
        const std::string name(reinterpret_cast<const char*>(section.Name),
                               strnlen(reinterpret_cast<const char*>(section.Name), 8));
        resources = resources || name == ".rsrc";
        if (!(section.Characteristics & (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE)))
            continue;
        SCOPED_TRACE(name);
        ASSERT_LE(section.Misc.VirtualSize, 16u);
        const DWORD empty[4] = {0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0};
        std::vector<char> held(section.Misc.VirtualSize);
        ASSERT_LE(section.PointerToRawData + held.size(), bytes.size());
        std::memcpy(held.data(), bytes.data() + section.PointerToRawData, held.size());
        EXPECT_EQ(std::memcmp(held.data(), empty, held.size()), 0) << "code in the module";
    }
    EXPECT_TRUE(resources);
}

// Every resource of a module, as "type/name/language".
BOOL CALLBACK OnLanguage(HMODULE, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR param)
{
    auto* found = reinterpret_cast<std::vector<std::pair<std::string, WORD>>*>(param);
    auto text = [](LPCWSTR id) {
        return IS_INTRESOURCE(id) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(id))
                                  : robot::ToCodePage(id);
    };
    found->push_back({text(type) + "/" + text(name), language});
    return TRUE;
}
BOOL CALLBACK OnName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param)
{
    EnumResourceLanguagesW(module, type, name, OnLanguage, param);
    return TRUE;
}
BOOL CALLBACK OnType(HMODULE module, LPWSTR type, LONG_PTR param)
{
    EnumResourceNamesW(module, type, OnName, param);
    return TRUE;
}

std::vector<std::pair<std::string, WORD>> Resources(HMODULE module)
{
    std::vector<std::pair<std::string, WORD>> found;
    EnumResourceTypesW(module, OnType, reinterpret_cast<LONG_PTR>(&found));
    return found;
}

TEST_P(LanguageModules, HoldsTheTextsOnlyAllInItsLanguage)
{
    std::set<std::string> names;
    for (const auto& [name, language] : Resources(m_module)) {
        EXPECT_EQ(language, GetParam().language) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " in two languages";
    }
    // The program's string blocks (ids 101 to 119: blocks 7 and 8), its
    // four templates and the agreement; the icon, the title picture and the
    // version resource stay the program's.
    const std::set<std::string> expected = {"#6/#7", "#6/#8", "#5/#100", "#5/#102", "#5/#129",
                                            "#5/#139", "LICENSE/#133"};
    EXPECT_EQ(names, expected);
}

std::wstring String(HMODULE module, UINT id)
{
    const wchar_t* text = nullptr;
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

// The inserts of a string, in order of number (a translation may place
// them in another order), and its line breaks in order: "rn" for CR LF,
// "n" for a bare LF, "r" for a bare CR.
std::multiset<std::wstring> Inserts(const std::wstring& text)
{
    std::multiset<std::wstring> inserts;
    for (size_t at = text.find(L'%'); at != std::wstring::npos; at = text.find(L'%', at + 2))
        inserts.insert(text.substr(at, 2));
    return inserts;
}
std::string LineBreaks(const std::wstring& text)
{
    std::string breaks;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
            breaks += "rn ";
            ++i;
        } else if (text[i] == L'\n') {
            breaks += "n ";
        } else if (text[i] == L'\r') {
            breaks += "r ";
        }
    }
    return breaks;
}

TEST_P(LanguageModules, StringTableHasTheProgramsIdsInsertsAndLineBreaks)
{
    const HMODULE program = GetModuleHandleW(nullptr);
    for (UINT id = 0; id < 0x10000; id += 16) {
        // A block at a time: ids outside the program's blocks are absent.
        if (id / 16 + 1 != 7 && id / 16 + 1 != 8) {
            EXPECT_EQ(FindResourceW(m_module, MAKEINTRESOURCEW(id / 16 + 1), MAKEINTRESOURCEW(6)), nullptr);
            continue;
        }
        for (UINT each = id; each < id + 16; ++each) {
            SCOPED_TRACE("string " + std::to_string(each));
            const std::wstring own = String(program, each);
            const std::wstring translated = String(m_module, each);
            EXPECT_EQ(own.empty(), translated.empty());
            EXPECT_EQ(Inserts(translated), Inserts(own));
            EXPECT_EQ(LineBreaks(translated), LineBreaks(own));
            // Trailing blanks after the last break are kept (102 ends "\r\n ").
            EXPECT_EQ(own.size() && own.back() == L' ', translated.size() && translated.back() == L' ');
        }
    }
    for (UINT id = IDS_ABOUTBOX; id <= IDS_FIRMWARE_BROKEN; ++id)
        EXPECT_FALSE(String(program, id).empty()) << id;
}

const SizeForFit* AdjustedSize(const char* suffix, UINT dialog, int control)
{
    for (const SizeForFit& size : kSizesForFit) {
        if (std::string(size.suffix) == suffix && size.dialog == dialog && size.control == control)
            return &size;
    }
    return nullptr;
}

void ExpectFrame(const DialogFrame& translated, const DialogFrame& own, const SizeForFit* fit)
{
    EXPECT_EQ(translated.style, own.style);
    EXPECT_EQ(translated.exStyle, own.exStyle);
    EXPECT_EQ(translated.x, own.x);
    EXPECT_EQ(translated.y, own.y);
    EXPECT_EQ(translated.cx, fit != nullptr ? fit->cx : own.cx);
    EXPECT_EQ(translated.cy, fit != nullptr ? fit->cy : own.cy);
}

TEST_P(LanguageModules, TemplatesHaveTheProgramsControlsInAFontForTheScript)
{
    const HMODULE program = GetModuleHandleW(nullptr);
    for (UINT dialog : kDialogs) {
        SCOPED_TRACE("template " + std::to_string(dialog));
        DialogTemplate own, translated;
        ASSERT_EQ(ReadDialogTemplate(program, dialog, own), "");
        ASSERT_EQ(ReadDialogTemplate(m_module, dialog, translated), "");
        ExpectFrame(translated.frame, own.frame, AdjustedSize(GetParam().suffix, dialog, -1));
        EXPECT_EQ(translated.menu, own.menu);
        EXPECT_EQ(translated.className, own.className);
        EXPECT_EQ(translated.caption.empty(), own.caption.empty());
        EXPECT_EQ(translated.pointSize, GetParam().pointSize);
        EXPECT_EQ(translated.font, GetParam().font);
        ASSERT_EQ(translated.items.size(), own.items.size());
        for (size_t i = 0; i < own.items.size(); ++i) {
            const DialogItem& mine = own.items[i];
            const DialogItem& theirs = translated.items[i];
            SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(mine.id));
            EXPECT_EQ(theirs.id, mine.id);
            EXPECT_EQ(theirs.className, mine.className);
            ExpectFrame(theirs.frame, mine.frame, AdjustedSize(GetParam().suffix, dialog, static_cast<int>(i)));
            // Pictures by the program's ordinals; a text where the program has one.
            if (mine.text.rfind('#', 0) == 0)
                EXPECT_EQ(theirs.text, mine.text);
            else
                EXPECT_EQ(theirs.text.empty(), mine.text.empty());
        }
    }
}

TEST_P(LanguageModules, CarriesItsOwnAgreementInCrLfLinesWithoutAZero)
{
    auto agreement = [](HMODULE module) {
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDR_LICENSE), L"LICENSE");
        if (found == nullptr)
            return std::string();
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return std::string(data, SizeofResource(module, found));
    };
    const std::string own = agreement(GetModuleHandleW(nullptr));
    const std::string translated = agreement(m_module);
    ASSERT_FALSE(translated.empty());
    EXPECT_TRUE(translated != own) << "the agreement is the program's English";
    EXPECT_EQ(translated.find('\0'), std::string::npos);
    ASSERT_GE(translated.size(), 2u);
    EXPECT_EQ(translated.substr(translated.size() - 2), "\r\n");
    for (size_t at = translated.find('\n'); at != std::string::npos; at = translated.find('\n', at + 1))
        EXPECT_TRUE(at > 0 && translated[at - 1] == '\r') << "a bare LF at byte " << at;
}

// The prefix shows each module's script: every character of its templates'
// texts has a glyph in the font its templates name (under Wine, the
// prefix's replacement for a font that Windows has and Wine has not).
TEST_P(LanguageModules, EveryTemplateTextHasGlyphsInTheTemplatesFont)
{
    for (UINT dialog : kDialogs) {
        SCOPED_TRACE("template " + std::to_string(dialog));
        DialogTemplate shape;
        ASSERT_EQ(ReadDialogTemplate(m_module, dialog, shape), "");
        std::string texts = shape.caption;
        for (const DialogItem& item : shape.items) {
            if (item.text.rfind('#', 0) != 0)
                texts += item.text;
        }
        const std::wstring wide = robot::FromCodePage(texts, CP_UTF8);
        if (wide.empty())
            continue;
        HDC dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        LOGFONTW font{};
        font.lfHeight = -MulDiv(shape.pointSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
        font.lfCharSet = DEFAULT_CHARSET;
        const std::wstring face = robot::FromCodePage(shape.font, CP_UTF8);
        wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        HFONT handle = CreateFontIndirectW(&font);
        HGDIOBJ old = SelectObject(dc, handle);
        std::vector<WORD> glyphs(wide.size());
        const DWORD found = GetGlyphIndicesW(dc, wide.c_str(), static_cast<int>(wide.size()), glyphs.data(),
                                             GGI_MARK_NONEXISTING_GLYPHS);
        SelectObject(dc, old);
        DeleteObject(handle);
        DeleteDC(dc);
        ASSERT_EQ(found, wide.size());
        for (size_t i = 0; i < wide.size(); ++i)
            EXPECT_NE(glyphs[i], 0xFFFF) << "no glyph for U+" << std::hex << static_cast<unsigned>(wide[i])
                                         << " in " << shape.font;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageModules, testing::ValuesIn(kModules),
                         [](const testing::TestParamInfo<ModuleCase>& info) {
                             return std::string(info.param.suffix);
                         });

}  // namespace
