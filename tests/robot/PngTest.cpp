// The checksums the PNG writer relies on, and the layout of what it writes.
// That a PNG reader takes the files is checked by check-png.sh.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/robot/Png.h"

namespace {

using robot::Adler32;
using robot::Crc32;
using robot::EncodePng;

const uint8_t* Bytes(const char* text)
{
    return reinterpret_cast<const uint8_t*>(text);
}

TEST(PngChecksums, KnownValues)
{
    EXPECT_EQ(Crc32(Bytes("123456789"), 9), 0xCBF43926u);
    EXPECT_EQ(Crc32(Bytes(""), 0), 0u);
    EXPECT_EQ(Crc32(Bytes("IEND"), 4), 0xAE426082u);  // the CRC every PNG ends with
    EXPECT_EQ(Adler32(Bytes("Wikipedia"), 9), 0x11E60398u);
    EXPECT_EQ(Adler32(Bytes(""), 0), 1u);
    // Both continue across pieces.
    EXPECT_EQ(Crc32(Bytes("6789"), 4, Crc32(Bytes("12345"), 5)), 0xCBF43926u);
    EXPECT_EQ(Adler32(Bytes("pedia"), 5, Adler32(Bytes("Wiki"), 4)), 0x11E60398u);
}

TEST(PngChecksums, AdlerModulusOnLongRuns)
{
    // 70000 bytes of 0xFF pass the modulus many times over.
    const std::vector<uint8_t> ones(70000, 0xFF);
    uint32_t a = 1, b = 0;
    for (uint8_t byte : ones) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Adler32(ones.data(), ones.size()), (b << 16) | a);
}

TEST(PngEncoding, RefusesSizesThatDoNotMatch)
{
    EXPECT_TRUE(EncodePng(0, 1, {}).empty());
    EXPECT_TRUE(EncodePng(2, 2, {1, 2, 3}).empty());
    EXPECT_TRUE(EncodePng(-1, -1, {1}).empty());
}

TEST(PngEncoding, LargeImagesSplitIntoStoredBlocks)
{
    // 200 x 120 RGB is 72120 bytes of rows: two stored blocks.
    const std::vector<uint8_t> png =
        EncodePng(200, 120, std::vector<uint32_t>(200 * 120, 0x102030));
    ASSERT_GT(png.size(), 72120u);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
    // IDAT starts after the signature and the 25-byte IHDR chunk.
    const size_t idat = 8 + 25;
    EXPECT_EQ(std::memcmp(png.data() + idat + 4, "IDAT", 4), 0);
    const uint8_t* zlib = png.data() + idat + 8;
    EXPECT_EQ(zlib[0], 0x78);
    EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0);
    EXPECT_EQ(zlib[2], 0) << "first block is not the last";
    EXPECT_EQ(zlib[3] | zlib[4] << 8, 65535);
    const uint8_t* second = zlib + 2 + 5 + 65535;
    EXPECT_EQ(second[0], 1) << "second block is the last";
    EXPECT_EQ(second[1] | second[2] << 8, 72120 - 65535);
    EXPECT_EQ((second[1] | second[2] << 8) ^ (second[3] | second[4] << 8), 0xFFFF);
}

}  // namespace
