// Reading the version: the 156-byte block, the 148-byte retry, the block
// zero-filled before each read; and the real read under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "app/win/OsVersion.h"

namespace {

// What the fake read saw, and which block sizes it accepts.
struct CReads {
    std::vector<DWORD> sizes;
    bool zeroFilled = true;  // every byte after the size field was 0 at each read
    bool accept156 = true;
    bool accept148 = true;
};
CReads g_reads;

BOOL WINAPI FakeGetVersionEx(LPOSVERSIONINFOA block)
{
    const DWORD size = block->dwOSVersionInfoSize;
    g_reads.sizes.push_back(size);
    const auto* bytes = reinterpret_cast<const BYTE*>(block);
    for (DWORD i = sizeof(DWORD); i < sizeof(OSVERSIONINFOEXA); ++i)
        g_reads.zeroFilled = g_reads.zeroFilled && bytes[i] == 0;
    const bool accepted = size == 156 ? g_reads.accept156 : size == 148 && g_reads.accept148;
    if (!accepted)
        return FALSE;
    block->dwPlatformId = VER_PLATFORM_WIN32_NT;
    block->dwMajorVersion = 5;
    block->dwMinorVersion = 1;
    return TRUE;
}

TEST(OsVersion, ExtendedBlockFirst)
{
    g_reads = CReads();
    const COsVersion version(FakeGetVersionEx);
    EXPECT_EQ(g_reads.sizes, std::vector<DWORD>{156});
    EXPECT_TRUE(g_reads.zeroFilled);
    EXPECT_TRUE(version.m_bValid);
    EXPECT_TRUE(version.IsSupportedWindows());
    EXPECT_EQ(version.GetFields().m_dwMinorVersion, 1u);
}

TEST(OsVersion, PlainBlockWhenTheExtendedIsRefused)
{
    g_reads = CReads();
    g_reads.accept156 = false;
    const COsVersion version(FakeGetVersionEx);
    EXPECT_EQ(g_reads.sizes, (std::vector<DWORD>{156, 148}));
    EXPECT_TRUE(g_reads.zeroFilled);
    EXPECT_TRUE(version.m_bValid);
    EXPECT_EQ(version.m_versionInfo.dwMajorVersion, 5u);
}

TEST(OsVersion, NeitherBlockReadIsInvalidAndUnsupported)
{
    g_reads = CReads();
    g_reads.accept156 = g_reads.accept148 = false;
    const COsVersion version(FakeGetVersionEx);
    EXPECT_EQ(g_reads.sizes, (std::vector<DWORD>{156, 148}));
    EXPECT_FALSE(version.m_bValid);
    EXPECT_FALSE(version.IsSupportedWindows());
}

TEST(OsVersion, RealReadUnderWine)
{
    const COsVersion version;
    EXPECT_TRUE(version.m_bValid);
    EXPECT_EQ(version.m_versionInfo.dwOSVersionInfoSize, 156u);
    EXPECT_EQ(version.m_versionInfo.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}

}  // namespace
