// Pictures drawn as text: what the parser takes and refuses, and the icon
// and bitmap files made of them, read back field by field.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "res/picture/Picture.h"

namespace {

using picture::CPicture;

// Low byte first: 34 12 reads as 0x1234. at() throws past the end, so a file that is too short
// fails the test instead of being read out of bounds.
uint32_t Read16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b.at(at) | b.at(at + 1) << 8);
}

uint32_t Read32(const std::vector<uint8_t>& b, size_t at)
{
    return Read16(b, at) | Read16(b, at + 2) << 16;
}

const char* const kTwoImages =
    "# two images\n"
    "colour . transparent\n"
    "colour R FF0000\n"
    "colour K 000000\n"
    "image 3 2\n"
    "R.K\n"
    "KRR\n"
    "image 1 1\n"
    "R\n";

TEST(Picture, ParsesColoursAndRows)
{
    CPicture p;
    std::string error;
    ASSERT_TRUE(picture::Parse(kTwoImages, p, error)) << error;
    ASSERT_EQ(p.palette.size(), 16u);
    EXPECT_EQ(p.palette[0], 0x000000u);
    EXPECT_EQ(p.palette[1], 0xFF0000u) << "black keeps index 0; red gets the next";
    ASSERT_EQ(p.images.size(), 2u);
    // Rows run from the top: "R.K" gives 1, 0, 0 and "KRR" gives 0, 1, 1. The transparent pixel
    // shares index 0 with black, so only the transparent vector tells them apart.
    EXPECT_EQ(p.images[0].indexes, (std::vector<uint8_t>{1, 0, 0, 0, 1, 1}));
    EXPECT_EQ(p.images[0].transparent, (std::vector<uint8_t>{0, 1, 0, 0, 0, 0}));
}

TEST(Picture, RefusesWhatIsNotAPicture)
{
    // Messages are compared whole, so wording and line number are both fixed here. Missing rows
    // show only at the end of the text, which is why that message names no line. Five and seven
    // digits are both tried because a colour takes exactly six.
    const struct {
        const char* text;
        const char* error;
    } kCases[] = {
        {"colour R FF0000\nimage 2 1\nR\n", "line 3: a row of 1 characters in an image 2 wide"},
        {"colour R FF0000\nimage 1 1\nX\n", "line 3: no colour is named 'X'"},
        {"colour R FF0000\nimage 1 2\nR\n", "the last image lacks 1 rows"},
        {"colour R FF000\n", "line 1: a colour is RRGGBB in hexadecimal or transparent"},
        {"colour R FF00001\n", "line 1: a colour is RRGGBB in hexadecimal or transparent"},
        {"colour RR FF0000\n", "line 1: a colour is named by one character other than '#'"},
        {"colour R FF0000\ncolour R 00FF00\n", "line 2: 'R' is named twice"},
        {"image 0 4\n", "line 1: an image is WIDTH HEIGHT, each 1 to 256"},
        {"image 257 1\n", "line 1: an image is WIDTH HEIGHT, each 1 to 256"},
        {"picture 1 1\n", "line 1: expected colour or image, found 'picture'"},
        {"colour R FF0000 extra\n", "line 1: more than a keyword and two values"},
        {"# nothing\n", "no image"},
    };
    for (const auto& c : kCases) {
        CPicture p;
        std::string error;
        EXPECT_FALSE(picture::Parse(c.text, p, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(Picture, SixteenColoursAtMost)
{
    // Black and 15 more fit; the 16th besides black does not.
    std::string text;
    const char names[] = "ABCDEFGHIJKLMNOP";
    for (int i = 0; i < 16; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "colour %c %06X\n", names[i], i + 1);
        text += line;
    }
    // With a valid image at the end, the number of colours is the only reason left to refuse the
    // text.
    text += "image 1 1\nA\n";
    CPicture p;
    std::string error;
    EXPECT_FALSE(picture::Parse(text, p, error));
    EXPECT_EQ(error, "line 16: more than 16 colours");
}

TEST(Picture, IconHoldsEveryImageAtFourBitsWithItsMask)
{
    CPicture p;
    std::string error;
    ASSERT_TRUE(picture::Parse(kTwoImages, p, error));
    const std::vector<uint8_t> ico = picture::WriteIcon(p);
    EXPECT_EQ(Read16(ico, 0), 0u);
    EXPECT_EQ(Read16(ico, 2), 1u) << "an icon";
    ASSERT_EQ(Read16(ico, 4), 2u);
    // First entry: 3 x 2, 16 colours, 1 plane, 4 bits.
    EXPECT_EQ(ico[6], 3);
    EXPECT_EQ(ico[7], 2);
    EXPECT_EQ(ico[8], 16);
    EXPECT_EQ(Read16(ico, 10), 1u);
    EXPECT_EQ(Read16(ico, 12), 4u);
    // The entry starts at byte 6, after the file header; its size field is 8 bytes in and its
    // offset field 12. Two entries of 16 bytes put the first image at 38.
    const uint32_t size = Read32(ico, 14), offset = Read32(ico, 18);
    EXPECT_EQ(offset, 6u + 2 * 16);
    // Header, 16 palette entries, 2 rows of 4 bytes of colour, 2 of mask.
    EXPECT_EQ(size, 40u + 64 + 8 + 8);
    // The image has 2 rows, and the header's height field doubles that to 4.
    EXPECT_EQ(Read32(ico, offset + 8), 4u) << "height counts colour and mask";
    EXPECT_EQ(Read16(ico, offset + 14), 4u);
    // Red in the palette as blue, green, red, 0.
    EXPECT_EQ(Read32(ico, offset + 40 + 4), 0x00FF0000u);
    // Rows from the bottom: "KRR" then "R.K"; two pixels a byte.
    const size_t colours = offset + 40 + 64;
    // K is 0 and R is 1, the left pixel in the high half: "KR" packs to 0x01, and the last R with
    // an empty half to 0x10. Each row is padded to 4 bytes, so "R.K" starts at colours + 4.
    EXPECT_EQ(ico[colours], 0x01);
    EXPECT_EQ(ico[colours + 1], 0x10);
    EXPECT_EQ(ico[colours + 4], 0x10);
    EXPECT_EQ(ico[colours + 5], 0x00);
    // Mask rows from the bottom: nothing, then the middle pixel of "R.K".
    EXPECT_EQ(ico[colours + 8], 0x00);
    // The mask follows the 8 colour bytes, one bit a pixel from the highest down, so the middle of
    // three pixels is 0x40. Its rows are padded to 4 bytes too, which puts the top row at 8 + 4.
    EXPECT_EQ(ico[colours + 12], 0x40);
    // The second entry starts at 6 + 16 = 22, and its offset must be 38 + 120 = 158.
    EXPECT_EQ(Read32(ico, 22 + 12), offset + size) << "the second image follows the first";
}

TEST(Picture, BitmapOfOneOpaqueImage)
{
    CPicture p;
    std::string error;
    ASSERT_TRUE(picture::Parse("colour R FF0000\ncolour G 00FF00\nimage 3 1\nRGR\n", p, error));
    const std::vector<uint8_t> bmp = picture::WriteBitmap(p, error);
    ASSERT_FALSE(bmp.empty()) << error;
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Read32(bmp, 2), bmp.size());
    // The pixels start after the file header, the info header and the full palette of 16, at 118,
    // though the picture names only two colours.
    EXPECT_EQ(Read32(bmp, 10), 14u + 40 + 64);
    EXPECT_EQ(Read32(bmp, 22), 1u) << "height of the image alone";
    EXPECT_EQ(Read16(bmp, 28), 4u);
    // R is 1 and G is 2, so "RGR" packs to 0x12 and then 0x10, the last half byte being padding.
    EXPECT_EQ(bmp[14 + 40 + 64], 0x12);
    EXPECT_EQ(bmp[14 + 40 + 64 + 1], 0x10);

    ASSERT_TRUE(picture::Parse(kTwoImages, p, error));
    EXPECT_TRUE(picture::WriteBitmap(p, error).empty());
    EXPECT_EQ(error, "a bitmap holds one image");
    // p still holds the two images from before, so Parse has to replace them: if it added to them,
    // the error below would be the one about one image.
    ASSERT_TRUE(picture::Parse("colour . transparent\nimage 1 1\n.\n", p, error));
    EXPECT_TRUE(picture::WriteBitmap(p, error).empty());
    EXPECT_EQ(error, "a bitmap has no transparent pixels");
}

}  // namespace
