// What a simulated drive says of itself and how it says no: the identity in
// its INQUIRY answers and the sense data of a refusal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The texts of an INQUIRY answer, blank-padded to 8, 16 and 4 bytes when sent.
// Longer texts are cut to the field.
struct SimIdentity {
    std::string vendor;
    std::string product;
    std::string revision;
};

// Sense bytes of a refused command, with the fixed-format layout's key, ASC
// and ASCQ; Bytes() gives all 18 bytes of the fixed format, DescriptorBytes()
// the 8 bytes of the descriptor format without descriptors.
struct SimSense {
    uint8_t key = 0;  // sense byte 2 whole, flag bits included
    uint8_t asc = 0;
    uint8_t ascq = 0;
    std::vector<uint8_t> Bytes() const;
    std::vector<uint8_t> DescriptorBytes() const;  // the key without its flag bits
};
