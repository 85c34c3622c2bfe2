// What ZvpUpdater.exe carries besides its code: icon 128 in two sizes at 16
// colours, the agreement text, the manifest that asks for elevation and the
// common controls of version 6, which Wine's side-by-side loader resolves,
// and the version resource that Windows shows in the file's properties.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "res/resource.h"
#include "robot/win/Paths.h"
#include "tests/app/win/ProgramRun.h"

namespace {

using namespace program_test;
using namespace program_windows;

#pragma pack(push, 2)
// An entry is 14 bytes: four single bytes, two words, a dword at offset 8 and id at offset 12.
// Packing to 2 keeps the compiler from padding it to 16, which would shift the second entry's
// fields by two bytes.
struct CIconDirectoryEntry {
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(CIconDirectoryEntry) == 14, "GRPICONDIRENTRY");

// Each test maps the shipped program afresh and reads its resources through that one handle. A
// failed load is fatal in SetUp, so googletest skips the test body and no resource call runs with
// a null module.
class ProgramResources : public testing::Test {
protected:
    void SetUp() override
    {
        // Mapped as data, the program's entry point does not run and its imports are not resolved,
        // yet the handle serves the resource calls and LoadImageW.
        module = LoadLibraryExW(ShippedProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override { FreeLibrary(module); }

    // Copies the resource's raw bytes, so the string does not depend on the mapping. A missing
    // resource gives an empty string, which the callers' checks then report. The type comes first
    // here, while FindResourceW takes the name first.
    std::string Resource(LPCWSTR type, LPCWSTR name)
    {
        HRSRC found = FindResourceW(module, name, type);
        if (found == nullptr)
            return std::string();
        const void* data = LockResource(LoadResource(module, found));
        return std::string(static_cast<const char*>(data), SizeofResource(module, found));
    }

    HMODULE module = nullptr;
};

TEST_F(ProgramResources, IconInTwoSizesAtSixteenColours)
{
    const std::string group = Resource(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(IDI_PROGRAM));
    // A 6-byte header and two entries of 14 make 34 bytes. The check is fatal because both entries
    // are read through a pointer next; a shorter resource would be read past its end.
    ASSERT_EQ(group.size(), 6u + 2 * sizeof(CIconDirectoryEntry));
    const auto* entries = reinterpret_cast<const CIconDirectoryEntry*>(group.data() + 6);
    EXPECT_EQ(entries[0].width, 32);
    EXPECT_EQ(entries[0].height, 32);
    EXPECT_EQ(entries[1].width, 16);
    EXPECT_EQ(entries[1].height, 16);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entries[i].colourCount, 16) << i;
        EXPECT_EQ(entries[i].bitCount, 4) << i;
    }
    // LoadImageW may scale another image to the size asked for, so the sizes are proved by the
    // entries above. This shows that the images behind them load as icons.
    for (int size : {32, 16}) {
        HICON icon = static_cast<HICON>(
            LoadImageW(module, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size;
        DestroyIcon(icon);
    }
}

TEST_F(ProgramResources, AgreementIs54LinesOf4625BytesEndingInCrLfWithoutAZero)
{
    const std::string text = Resource(L"LICENSE", MAKEINTRESOURCEW(IDR_LICENSE));
    EXPECT_EQ(text.size(), 4625u);
    EXPECT_EQ(text.find('\0'), std::string::npos) << "no terminating zero, nor any other";
    size_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each CR must have an LF after it and each LF a CR before it. Lines are counted at the LF
        // alone, so a pair counts once: "a\r\nb\r\n" gives 2.
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a bare CR at " << i;
        } else if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare LF at " << i;
            ++lines;
        }
    }
    EXPECT_EQ(lines, 54u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line ends too";
    // Byte for byte the text that the program is built from.
    std::ifstream file(robot::ToCodePage(robot::FromHostPath(robot::GetEnvironment("ZVP_LICENSE_FILE"))),
                       std::ios::binary);
    // The file is opened in binary mode so that its CR LF pairs reach the comparison as two bytes,
    // as they are in the resource.
    ASSERT_TRUE(file.good()) << "ZVP_LICENSE_FILE";
    EXPECT_EQ(text, std::string(std::istreambuf_iterator<char>(file), {}));
}

// Read as the file's properties read it: through the system's version calls.
TEST(ProgramVersion, NamesTheProgramItsMakerAndVersionOnePointZeroPointOnePointTwo)
{
    const std::wstring program = ShippedProgram();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &handle);
    ASSERT_GT(size, 0u) << "no version resource, error " << GetLastError();
    // VerQueryValueW hands out pointers into this block, so it must outlive root, translation and
    // each value below.
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));

    void* root = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &root, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(root);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00010002u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00010002u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));

    // One translation, US English in Unicode, the block the texts are in.
    void* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &translation, &length));
    // The length is in bytes, and a language and code page pair takes four, so this allows exactly
    // one pair. 1200 is 0x04B0, so the pair 0x0409, 0x04B0 matches the 040904b0 in the path of the
    // texts below.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(translation)[0], 0x0409);
    EXPECT_EQ(static_cast<const WORD*>(translation)[1], 1200);

    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } kTexts[] = {
        {L"CompanyName", L"ZvpUpdater team"},
        {L"FileDescription", L"ZvpUpdater firmware updater"},
        {L"FileVersion", L"1.0.1.2"},
        {L"InternalName", L"ZvpUpdater"},
        {L"LegalCopyright", L"(C) 2026 ZvpUpdater team"},
        {L"OriginalFilename", L"ZvpUpdater.exe"},
        {L"ProductName", L"ZvpUpdater"},
        {L"ProductVersion", L"1.0.1.2"},
    };
    for (const auto& text : kTexts) {
        SCOPED_TRACE(robot::ToCodePage(text.name));
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + text.name;
        void* value = nullptr;
        length = 0;
        ASSERT_TRUE(VerQueryValueW(block.data(), path.c_str(), &value, &length));
        ASSERT_GT(length, 0u);
        EXPECT_EQ(robot::ToCodePage(static_cast<const wchar_t*>(value)), robot::ToCodePage(text.value));
    }
    // The name it was built under is the name it is shipped under.
    EXPECT_EQ(robot::ToCodePage(program.substr(program.find_last_of(L"\\/") + 1)), "ZvpUpdater.exe");
}

TEST_F(ProgramResources, ManifestAsksForElevationAndCommonControlsSix)
{
    const std::string manifest = Resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);

    // The system's loader takes it, and it brings version 6 of the controls.
    const std::wstring program = ShippedProgram();
    ACTCTXW context = {};
    context.cbSize = sizeof context;
    // Without this flag lpResourceName is ignored; with it the manifest is taken from resource 1
    // of the file in lpSource.
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = program.c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE activation = CreateActCtxW(&context);
    ASSERT_NE(activation, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    ULONG_PTR cookie = 0;
    // The context must be active on this thread before the load, since it is what directs the
    // plain name comctl32.dll to the side-by-side copy.
    ASSERT_TRUE(ActivateActCtx(activation, &cookie));
    HMODULE controls = LoadLibraryW(L"comctl32.dll");
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(controls, path, MAX_PATH);
    DeactivateActCtx(0, cookie);
    ReleaseActCtx(activation);
    // The version shows in the folder name of the loaded copy. The ordinary system copy lacks this
    // part, and so does the path of the test's own executable, which GetModuleFileNameW gives for
    // a null handle if the load failed.
    EXPECT_NE(std::wstring(path).find(L"common-controls_6595b64144ccf1df_6."), std::wstring::npos)
        << robot::ToCodePage(path);
}

}  // namespace
