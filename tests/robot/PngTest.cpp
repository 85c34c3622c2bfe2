// What the PNG writer writes, read back chunk by chunk with zlib: the
// layout, every chunk's CRC, and image data that inflates to the very rows
// it was given. That other PNG readers take the files: check-png.sh.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "robot/Png.h"

namespace {

using robot::EncodePng;
using robot::RgbBytes;

// Puts four bytes together, most significant first, as PNG stores its numbers: 00 00 00 0D gives
// 13. The caller makes sure that four bytes can be read.
uint32_t BigEndian32(const uint8_t* at)
{
    // at[0] is widened to uint32_t before the shift, since a byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    return static_cast<uint32_t>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3];
}

// What ReadChunks keeps of a chunk; the length and the CRC have served their purpose by then.
struct CChunk {
    std::string type;
    std::vector<uint8_t> data;
};

// The chunks of a PNG file, each checked against its CRC; a failure names
// what was wrong.
::testing::AssertionResult ReadChunks(const std::vector<uint8_t>& png, std::vector<CChunk>& chunks)
{
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0)
        return ::testing::AssertionFailure() << "no PNG signature";
    size_t at = 8;
    while (at < png.size()) {
        // Length, type and CRC take 4 bytes each, so even a chunk without data, such as IEND, has
        // 12.
        if (png.size() - at < 12)
            return ::testing::AssertionFailure() << "a chunk cut short at " << at;
        const uint32_t length = BigEndian32(png.data() + at);
        // The check above keeps this subtraction from wrapping; adding length to at instead could
        // overflow a 32-bit size_t and let a false length through.
        if (length > png.size() - at - 12)
            return ::testing::AssertionFailure() << "chunk at " << at << " claims " << length;
        const uint8_t* type = png.data() + at + 4;
        // The CRC covers the type and the data but not the length field, hence 4 + length bytes
        // from type on.
        const uLong crc = crc32(0L, type, 4 + length);
        if (BigEndian32(type + 4 + length) != crc)
            return ::testing::AssertionFailure() << "bad CRC in the chunk at " << at;
        chunks.push_back({std::string(reinterpret_cast<const char*>(type), 4),
                          std::vector<uint8_t>(type + 4, type + 4 + length)});
        // The 13 data bytes of IHDR make a step of 25, from offset 8 to 33.
        at += 12 + length;
    }
    return ::testing::AssertionSuccess();
}

// 0x00RRGGBB pixels that change from one to the next, as text and edges do.
std::vector<uint32_t> Varied(size_t count)
{
    std::vector<uint32_t> pixels(count);
    // A fixed start gives the same pixels on every run, so a failure can be repeated.
    uint32_t state = 12345;
    for (uint32_t& p : pixels) {
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few steps, so the colour is taken
        // from bits 8 to 31.
        p = (state >> 8) & 0xFFFFFF;
    }
    return pixels;
}

// An empty result is how EncodePng refuses. The last case needs a check of the signs: -1 times -1
// is 1, which matches the one pixel given.
TEST(PngEncoding, RefusesSizesThatDoNotMatch)
{
    EXPECT_TRUE(EncodePng(0, 1, {}).empty());
    EXPECT_TRUE(EncodePng(2, 2, {1, 2, 3}).empty());
    EXPECT_TRUE(EncodePng(-1, -1, {1}).empty());
}

TEST(PngEncoding, InflatesToTheRowsOfThePixelsGiven)
{
    const struct {
        const char* name;
        int width, height;
        std::vector<uint32_t> pixels;
    } kImages[] = {
        {"one pixel", 1, 1, {0xFEDCBA}},
        {"3 x 2", 3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080}},
        {"flat 200 x 120", 200, 120, std::vector<uint32_t>(200 * 120, 0x102030)},
        {"varied 97 x 61", 97, 61, Varied(97 * 61)},
    };
    for (const auto& image : kImages) {
        SCOPED_TRACE(image.name);
        std::vector<CChunk> chunks;
        ASSERT_TRUE(ReadChunks(EncodePng(image.width, image.height, image.pixels), chunks));
        // The indexes below need all three chunks, so the test stops here otherwise. It also holds
        // the writer to a single IDAT chunk.
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_TRUE(chunks[2].data.empty());
        const std::vector<uint8_t>& header = chunks[0].data;
        ASSERT_EQ(header.size(), 13u);
        EXPECT_EQ(BigEndian32(header.data()), static_cast<uint32_t>(image.width));
        EXPECT_EQ(BigEndian32(header.data() + 4), static_cast<uint32_t>(image.height));
        EXPECT_EQ(std::vector<uint8_t>(header.begin() + 8, header.end()),
                  (std::vector<uint8_t>{8, 2, 0, 0, 0}))
            << "8-bit RGB, deflate, no interlace";

        // Each row: filter type None, then the row's RGB bytes.
        const size_t rowBytes = 3 * static_cast<size_t>(image.width);
        const std::vector<uint8_t> rgb = RgbBytes(image.pixels);
        std::vector<uint8_t> rows;
        for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
            rows.push_back(0);
            rows.insert(rows.end(), rgb.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                        rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
        }
        // One byte more than expected leaves room for a stream that is too long by one to show up
        // as a different size. For 3 x 2 pixels, rows has 2 * (1 + 9) = 20 bytes and the buffer
        // 21.
        std::vector<uint8_t> inflated(rows.size() + 1);
        // Goes in as the room in the buffer and comes back as the number of bytes inflated.
        uLongf size = static_cast<uLongf>(inflated.size());
        const std::vector<uint8_t>& packed = chunks[1].data;
        ASSERT_EQ(uncompress(inflated.data(), &size, packed.data(), static_cast<uLong>(packed.size())),
                  Z_OK)
            << "a whole zlib stream, its Adler-32 right";
        inflated.resize(size);
        EXPECT_TRUE(inflated == rows);
    }
}

TEST(PngEncoding, FlatAreasShrink)
{
    // A window's worth of one colour with a border: 921600 bytes of pixels.
    std::vector<uint32_t> pixels(640 * 480, 0xD4D0C8);
    // Colours row 0 and row 479, the first and the last.
    for (int x = 0; x < 640; ++x)
        pixels[static_cast<size_t>(x)] = pixels[static_cast<size_t>(479 * 640 + x)] = 0x000080;
    const std::vector<uint8_t> png = EncodePng(640, 480, pixels);
    ASSERT_FALSE(png.empty());
    // The limit is 9216 bytes, which stored or barely packed rows would far exceed.
    EXPECT_LT(png.size(), 921600u / 100);
}

// Six different byte values, so that swapped channels or swapped pixels cannot pass.
TEST(PngEncoding, RgbBytesAreRedGreenBlueInPixelOrder)
{
    EXPECT_EQ(RgbBytes({0x123456, 0xABCDEF}),
              (std::vector<uint8_t>{0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF}));
    EXPECT_TRUE(RgbBytes({}).empty());
}

}  // namespace
