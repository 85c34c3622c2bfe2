// What ZvpUpdater.exe carries besides its code: icon 128 in two sizes at 16
// colours, the agreement text, and the manifest that asks for elevation
// and the common controls of version 6, which Wine's side-by-side loader
// resolves.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "res/resource.h"
#include "tests/app/win/ProgramRun.h"
#include "tests/robot/win/Paths.h"

namespace {

using namespace program_test;

#pragma pack(push, 2)
struct CIconDirectoryEntry {
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(CIconDirectoryEntry) == 14, "GRPICONDIRENTRY");

class ProgramResources : public testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryExW(ShippedProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override { FreeLibrary(module); }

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
    ASSERT_TRUE(file.good()) << "ZVP_LICENSE_FILE";
    EXPECT_EQ(text, std::string(std::istreambuf_iterator<char>(file), {}));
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
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = program.c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE activation = CreateActCtxW(&context);
    ASSERT_NE(activation, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(activation, &cookie));
    HMODULE controls = LoadLibraryW(L"comctl32.dll");
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(controls, path, MAX_PATH);
    DeactivateActCtx(0, cookie);
    ReleaseActCtx(activation);
    EXPECT_NE(std::wstring(path).find(L"common-controls_6595b64144ccf1df_6."), std::wstring::npos)
        << robot::ToCodePage(path);
}

}  // namespace
