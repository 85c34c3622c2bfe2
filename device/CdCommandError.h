// The record of a refused drive command: the drive's fixed-format sense data
// and the three values that callers judge it by. Plain bytes, copied
// memberwise, thrown and caught by value.
#pragma once

#include <cstddef>
#include <cstdint>

// The base of the command errors; no handler catches by it.
class CAtapiError {};

class CCdCommandError : public CAtapiError {
public:
    static constexpr int kSenseLength = 14;  // sense bytes 0 to 13

    // All zero: the record of a request that failed without sense data.
    CCdCommandError() = default;

    // Copies sense bytes 0 to 13 (sense must hold at least 14 bytes) and takes
    // the key byte (2, flags included), ASC (12) and ASCQ (13) from them.
    void SetSenseData(const uint8_t* sense);

    uint8_t m_senseKey = 0;  // sense byte 2 whole: key in bits 3-0, FILEMARK/EOM/ILI above
    uint8_t m_asc = 0;
    uint8_t m_ascq = 0;
    uint8_t m_senseData[kSenseLength] = {};
};

static_assert(sizeof(CCdCommandError) == 17, "three values and 14 sense bytes, nothing between");
static_assert(offsetof(CCdCommandError, m_senseKey) == 0 && offsetof(CCdCommandError, m_asc) == 1 &&
                  offsetof(CCdCommandError, m_ascq) == 2 && offsetof(CCdCommandError, m_senseData) == 3,
              "member order of the command error");
