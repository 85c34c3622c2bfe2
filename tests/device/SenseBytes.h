// The sense data a drive sends (SPC), for the tests that play drives, and
// the record a command leaves when none came back.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "device/CdCommandError.h"

// Fixed format, 18 bytes: response code 70h, the key byte (the key with its
// flags) in byte 2, additional length 10, ASC and ASCQ in bytes 12 and 13.
inline std::vector<uint8_t> FixedSense(uint8_t keyByte, uint8_t asc, uint8_t ascq)
{
    std::vector<uint8_t> sense(18, 0);
    sense[0] = 0x70;
    sense[2] = keyByte;
    sense[7] = 10;
    sense[12] = asc;
    sense[13] = ascq;
    return sense;
}

inline bool IsAllZero(const CCdCommandError& record)
{
    const CCdCommandError zero;
    return std::memcmp(&record, &zero, sizeof zero) == 0;
}
