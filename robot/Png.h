// A PNG writer for the robot's screenshots: 8-bit RGB, every row unfiltered,
// the image data compressed by zlib (screenshots are mostly flat areas of a
// few colours, so they shrink some fifty times). Any PNG reader takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace robot {

// The PNG file of an image of width x height pixels, rows from the top,
// each pixel 0x00RRGGBB. Empty when the size is not positive or does not
// match the pixels, or when zlib fails.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& pixels);

// EncodePng written to path; false when there is nothing to write or the
// file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

// The pixels as raw RGB bytes, three a pixel, rows from the top: what an
// image tool's "rgb:" output gives for the PNG file, to compare against.
std::vector<uint8_t> RgbBytes(const std::vector<uint32_t>& pixels);

// RgbBytes written to path; false when there are no pixels or the file
// cannot be written.
bool WriteRgb(const std::string& path, const std::vector<uint32_t>& pixels);

}  // namespace robot
