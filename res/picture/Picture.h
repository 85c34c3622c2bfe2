// Pictures for the resource script, drawn as text and turned into the
// 16-colour icon and bitmap files that windres takes. The text:
//
//   # a comment line
//   colour K 000000        one character names a colour (RRGGBB)
//   colour . transparent   one character may name the transparent colour
//   image 32 32            WIDTH HEIGHT, then HEIGHT rows of WIDTH characters
//   ....KKKK....
//
// Palette index 0 is black; the colours named get the next indexes in the
// order of their lines (a colour named twice, or black, keeps its index),
// at most 16 in all. Transparent pixels are index 0 with the mask bit set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picture {

struct CImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indexes;    // palette index per pixel, rows from the top
    std::vector<uint8_t> transparent;  // 1 where the pixel is transparent
};

struct CPicture {
    std::vector<uint32_t> palette;  // 0x00RRGGBB; always 16 entries, unused ones black
    std::vector<CImage> images;
};

// Parses the text. False, with error naming the line and what is wrong, for
// anything not of the form above.
bool Parse(const std::string& text, CPicture& picture, std::string& error);

// An icon file (.ico) with every image, 4 bits per pixel with its mask.
std::vector<uint8_t> WriteIcon(const CPicture& picture);

// A bitmap file (.bmp) of the one image, 4 bits per pixel. Empty, with
// error saying why, unless there is exactly one image without transparent
// pixels.
std::vector<uint8_t> WriteBitmap(const CPicture& picture, std::string& error);

}  // namespace picture
