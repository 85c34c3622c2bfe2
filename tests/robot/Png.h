// A PNG writer for the robot's screenshots: 8-bit RGB, every row unfiltered,
// the image data in stored (uncompressed) deflate blocks. Big files, but
// plain enough to check by eye, and any PNG reader takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace robot {

// CRC-32 as PNG chunks carry it (ISO 3309, the polynomial 0xEDB88320
// reflected), continued from crc.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
// Adler-32 as the zlib stream carries it, continued from adler.
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);

// The PNG file of an image of width x height pixels, rows from the top,
// each pixel 0x00RRGGBB. Empty when the size is not positive or does not
// match the pixels.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& pixels);

// EncodePng written to path; false when there is nothing to write or the
// file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace robot
