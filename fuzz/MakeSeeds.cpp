// Writes the seed corpus of fuzz_zvp_image: the test fixtures, usable files
// made by the make code and broken ones patched from them.
//   zvp_fuzz_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/catalogue/ZvpFixtures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zvp_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::remove_all(folder);  // no seeds left over from older fixtures
    std::filesystem::create_directories(folder);
    for (const zvp_fixtures::Fixture& fixture : zvp_fixtures::AllFixtures()) {
        std::ofstream out(folder / (fixture.name + ".zvp"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(fixture.bytes.data()), std::streamsize(fixture.bytes.size()));
        if (!out.good()) {
            std::fprintf(stderr, "zvp_fuzz_seeds: cannot write %s\n", fixture.name.c_str());
            return 1;
        }
    }
    return 0;
}
