#include "res/picture/Picture.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace picture {

namespace {

constexpr int kPaletteSize = 16;
constexpr int kLargestSide = 256;
constexpr uint32_t kInfoHeaderSize = 40;

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Bytes of one row of bits-per-pixel data, padded to 4 bytes.
uint32_t RowBytes(int width, int bits)
{
    return static_cast<uint32_t>((width * bits + 31) / 32 * 4);
}

// BITMAPINFOHEADER, the palette and the 4-bit rows from the bottom; with
// the mask (an icon's, whose header counts both heights), its 1-bit rows follow.
void PutDib(std::vector<uint8_t>& out, const CPicture& picture, const CImage& image,
            bool withMask)
{
    const uint32_t colourBytes = RowBytes(image.width, 4) * static_cast<uint32_t>(image.height);
    const uint32_t maskBytes =
        withMask ? RowBytes(image.width, 1) * static_cast<uint32_t>(image.height) : 0;
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<uint32_t>(image.width));
    Put32(out, static_cast<uint32_t>(image.height * (withMask ? 2 : 1)));
    Put16(out, 1);  // planes
    Put16(out, 4);  // bits per pixel
    Put32(out, 0);  // BI_RGB
    Put32(out, colourBytes + maskBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, kPaletteSize);
    Put32(out, 0);
    for (uint32_t colour : picture.palette) {
        out.push_back(static_cast<uint8_t>(colour));        // blue
        out.push_back(static_cast<uint8_t>(colour >> 8));   // green
        out.push_back(static_cast<uint8_t>(colour >> 16));  // red
        out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(RowBytes(image.width, 4), 0);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t index = image.indexes[static_cast<size_t>(y * image.width + x)];
            // The left pixel of a pair in the high nibble.
            row[static_cast<size_t>(x / 2)] |=
                static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    if (!withMask)
        return;
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(RowBytes(image.width, 1), 0);
        for (int x = 0; x < image.width; ++x) {
            if (image.transparent[static_cast<size_t>(y * image.width + x)] != 0)
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

std::string At(int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

bool Parse(const std::string& text, CPicture& picture, std::string& error)
{
    picture = CPicture();
    picture.palette.assign(1, 0x000000);
    std::map<char, int> colours;  // character to palette index; -1 for transparent
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    CImage* image = nullptr;
    int rowsLeft = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (rowsLeft > 0) {
            if (static_cast<int>(line.size()) != image->width) {
                error = At(number, "a row of " + std::to_string(line.size()) +
                                       " characters in an image " + std::to_string(image->width) +
                                       " wide");
                return false;
            }
            for (char c : line) {
                const auto found = colours.find(c);
                if (found == colours.end()) {
                    error = At(number, std::string("no colour is named '") + c + "'");
                    return false;
                }
                const bool transparent = found->second < 0;
                image->indexes.push_back(static_cast<uint8_t>(transparent ? 0 : found->second));
                image->transparent.push_back(transparent ? 1 : 0);
            }
            --rowsLeft;
            continue;
        }

        std::istringstream words(line);
        std::string keyword, name, value, extra;
        words >> keyword >> name >> value;
        if (words >> extra) {
            error = At(number, "more than a keyword and two values");
            return false;
        }
        if (keyword == "colour") {
            if (name.size() != 1 || name[0] == '#') {
                error = At(number, "a colour is named by one character other than '#'");
                return false;
            }
            if (colours.count(name[0]) != 0) {
                error = At(number, "'" + name + "' is named twice");
                return false;
            }
            if (value == "transparent") {
                colours[name[0]] = -1;
                continue;
            }
            unsigned rgb = 0;
            char end = 0;
            if (value.size() != 6 || std::sscanf(value.c_str(), "%6x%c", &rgb, &end) != 1) {
                error = At(number, "a colour is RRGGBB in hexadecimal or transparent");
                return false;
            }
            int index = -1;
            for (size_t i = 0; i < picture.palette.size(); ++i) {
                if (picture.palette[i] == rgb)
                    index = static_cast<int>(i);
            }
            if (index < 0) {
                if (static_cast<int>(picture.palette.size()) == kPaletteSize) {
                    error = At(number, "more than 16 colours");
                    return false;
                }
                index = static_cast<int>(picture.palette.size());
                picture.palette.push_back(rgb);
            }
            colours[name[0]] = index;
        } else if (keyword == "image") {
            int width = 0, height = 0;
            if (std::sscanf(name.c_str(), "%d", &width) != 1 ||
                std::sscanf(value.c_str(), "%d", &height) != 1 || width < 1 || height < 1 ||
                width > kLargestSide || height > kLargestSide) {
                error = At(number, "an image is WIDTH HEIGHT, each 1 to 256");
                return false;
            }
            picture.images.emplace_back();
            image = &picture.images.back();
            image->width = width;
            image->height = height;
            rowsLeft = height;
        } else {
            error = At(number, "expected colour or image, found '" + keyword + "'");
            return false;
        }
    }
    if (rowsLeft > 0) {
        error = "the last image lacks " + std::to_string(rowsLeft) + " rows";
        return false;
    }
    if (picture.images.empty()) {
        error = "no image";
        return false;
    }
    picture.palette.resize(kPaletteSize, 0x000000);
    return true;
}

std::vector<uint8_t> WriteIcon(const CPicture& picture)
{
    std::vector<uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon
    Put16(out, static_cast<uint32_t>(picture.images.size()));
    std::vector<std::vector<uint8_t>> dibs;
    for (const CImage& image : picture.images) {
        dibs.emplace_back();
        PutDib(dibs.back(), picture, image, true);
    }
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(picture.images.size());
    for (size_t i = 0; i < picture.images.size(); ++i) {
        const CImage& image = picture.images[i];
        out.push_back(static_cast<uint8_t>(image.width == 256 ? 0 : image.width));
        out.push_back(static_cast<uint8_t>(image.height == 256 ? 0 : image.height));
        out.push_back(kPaletteSize);
        out.push_back(0);
        Put16(out, 1);  // planes
        Put16(out, 4);  // bits per pixel
        Put32(out, static_cast<uint32_t>(dibs[i].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(dibs[i].size());
    }
    for (const std::vector<uint8_t>& dib : dibs)
        out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

std::vector<uint8_t> WriteBitmap(const CPicture& picture, std::string& error)
{
    if (picture.images.size() != 1) {
        error = "a bitmap holds one image";
        return {};
    }
    const CImage& image = picture.images[0];
    for (uint8_t transparent : image.transparent) {
        if (transparent != 0) {
            error = "a bitmap has no transparent pixels";
            return {};
        }
    }
    std::vector<uint8_t> dib;
    PutDib(dib, picture, image, false);
    const uint32_t offset = 14 + kInfoHeaderSize + 4 * kPaletteSize;
    std::vector<uint8_t> out = {'B', 'M'};
    Put32(out, 14 + static_cast<uint32_t>(dib.size()));
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

}  // namespace picture
