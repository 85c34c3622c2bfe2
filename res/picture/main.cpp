// Turns a picture drawn as text into a resource file:
//   zvp_picture ico|bmp PICTURE.txt OUTPUT
// Built for the machine that builds the program (see res/CMakeLists.txt).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "res/picture/Picture.h"

int main(int argc, char** argv)
{
    if (argc != 4 || (std::string(argv[1]) != "ico" && std::string(argv[1]) != "bmp")) {
        std::fprintf(stderr, "usage: zvp_picture ico|bmp PICTURE.txt OUTPUT\n");
        return 2;
    }
    std::ifstream input(argv[2], std::ios::binary);
    if (!input) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[2]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(input), {}};
    picture::CPicture parsed;
    std::string error;
    if (!picture::Parse(text, parsed, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = std::string(argv[1]) == "ico"
                                           ? picture::WriteIcon(parsed)
                                           : picture::WriteBitmap(parsed, error);
    if (bytes.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
        return 1;
    }
    std::ofstream output(argv[3], std::ios::binary);
    output.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    if (!output) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
