// ZVP files for the tests and the fuzzer's seed corpus: well-formed ones
// built by the make code, and broken ones patched from them, each with what
// the usability check must say about it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/ZvpFormat.h"

namespace zvp_fixtures {

struct Fixture {
    std::string name;  // also the seed's file name
    ZvpFault fault;    // what CheckZvpFile and CZvpImage::Check say
    std::vector<uint8_t> bytes;
};

// size data bytes that change from each to the next (i * 7 + 1).
std::vector<uint8_t> Counting(size_t size);

// A file for the RX-318K-P's new firmware DAD around data with block size
// blockSize, or around 01 02 03 04 with block size 2.
std::vector<uint8_t> DadFile(const std::vector<uint8_t>& data = {1, 2, 3, 4}, uint32_t blockSize = 2);
// The same with other texts.
std::vector<uint8_t> MakeFile(const char* vendor, const char* product, const char* revision,
                              const std::vector<uint8_t>& data, uint32_t blockSize);

void Patch16(std::vector<uint8_t>& file, size_t offset, uint16_t value);
void Patch32(std::vector<uint8_t>& file, size_t offset, uint32_t value);
// Stores the checksum of the data that the header describes, where it lies
// in the file.
void FixChecksum(std::vector<uint8_t>& file);

// Every fixture: usable files of several shapes, then one or more per fault.
std::vector<Fixture> AllFixtures();

}  // namespace zvp_fixtures
