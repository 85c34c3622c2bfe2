// The record of a refused drive command: the first sense bytes the drive
// returned and the three values that callers judge it by. Plain bytes,
// copied memberwise, thrown and caught by value.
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

    // Reads the length sense bytes at sense (none for a length of 0), in
    // either format of SPC, and never past length: the first 14 bytes go to
    // m_senseData (zero beyond length), and the three values come from where
    // the format keeps them. Descriptor format (response code 72h or 73h):
    // the key in bits 3-0 of byte 1, ASC byte 2, ASCQ byte 3. Fixed format
    // (any other response code): byte 2 whole as the key, flags included,
    // ASC byte 12, ASCQ byte 13. A value whose byte lies past length is 0.
    void SetSenseData(const uint8_t* sense, size_t length);
    // The same for 14 sense bytes (sense must hold at least that many).
    void SetSenseData(const uint8_t* sense) { SetSenseData(sense, kSenseLength); }

    uint8_t m_senseKey = 0;  // fixed format: byte 2 whole, key in bits 3-0, FILEMARK/EOM/ILI above
    uint8_t m_asc = 0;
    uint8_t m_ascq = 0;
    uint8_t m_senseData[kSenseLength] = {};
};

static_assert(sizeof(CCdCommandError) == 17, "three values and 14 sense bytes, nothing between");
static_assert(offsetof(CCdCommandError, m_senseKey) == 0 && offsetof(CCdCommandError, m_asc) == 1 &&
                  offsetof(CCdCommandError, m_ascq) == 2 && offsetof(CCdCommandError, m_senseData) == 3,
              "member order of the command error");
