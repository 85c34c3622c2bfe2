// Writes the PNG files that check-png.sh reads with ImageMagick:
//   png_sample DIR
// DIR/small.png: 3 x 2, the pixels below; DIR/large.png: 200 x 120, its top
// left pixel 0x102030 and its bottom right 0xFEDCBA; DIR/varied.png, 97 x
// 61 pixels that change from one to the next, beside DIR/varied.rgb, the
// same pixels as raw RGB bytes.
#include <cstdio>
#include <string>
#include <vector>

#include "robot/Png.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_sample DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<uint32_t> small = {0xFF0000, 0x00FF00, 0x0000FF,
                                         0xFFFFFF, 0x000000, 0x808080};
    std::vector<uint32_t> large(200 * 120, 0x102030);
    large.back() = 0xFEDCBA;
    std::vector<uint32_t> varied(97 * 61);
    uint32_t state = 12345;
    for (uint32_t& p : varied) {
        state = state * 1103515245u + 12345u;
        p = (state >> 8) & 0xFFFFFF;
    }
    const bool ok = robot::WritePng(dir + "/small.png", 3, 2, small) &&
                    robot::WritePng(dir + "/large.png", 200, 120, large) &&
                    robot::WritePng(dir + "/varied.png", 97, 61, varied) &&
                    robot::WriteRgb(dir + "/varied.rgb", varied);
    return ok ? 0 : 1;
}
