/*
 * Turns the sense bytes of one command into the error record. The response code picks one of two
 * offset tables, and key, ASC and ASCQ are then read through ByteAt, which gives 0 past the end.
 * Each call rewrites every field, so nothing of an earlier command stays behind.
 */
#include "device/CdCommandError.h"

#include <algorithm>
#include <cstring>

namespace {

// Sense data formats (SPC): the response code in bits 6-0 of byte 0.
constexpr uint8_t kResponseCodeMask = 0x7F;
constexpr uint8_t kDescriptorCurrent = 0x72;
constexpr uint8_t kDescriptorDeferred = 0x73;
constexpr uint8_t kDescriptorKeyMask = 0x0F;  // byte 1: reserved bits above the key

struct SenseOffsets {
    size_t key, asc, ascq;
};
constexpr SenseOffsets kFixedFormat = {2, 12, 13};
constexpr SenseOffsets kDescriptorFormat = {1, 2, 3};
static_assert(kFixedFormat.ascq < CCdCommandError::kSenseLength,
              "the record's bytes hold every value of the fixed format");

// The byte at offset, or 0 when it lies past length.
uint8_t ByteAt(const uint8_t* sense, size_t length, size_t offset)
{
    return offset < length ? sense[offset] : 0;
}

}  // namespace

void CCdCommandError::SetSenseData(const uint8_t* sense, size_t length)
{
    // With length 0, ByteAt never touches the null pointer and the whole record becomes zero.
    if (sense == nullptr)
        length = 0;
    std::memset(m_senseData, 0, sizeof m_senseData);
    if (length > 0)
        std::memcpy(m_senseData, sense, std::min<size_t>(length, kSenseLength));

    // Bit 7 is masked off before the comparison, so F2h selects the descriptor format just as 72h
    // does. Empty input gives 0 and so the fixed format.
    const uint8_t responseCode = ByteAt(sense, length, 0) & kResponseCodeMask;
    const bool descriptor = responseCode == kDescriptorCurrent || responseCode == kDescriptorDeferred;
    const SenseOffsets& at = descriptor ? kDescriptorFormat : kFixedFormat;
    m_senseKey = ByteAt(sense, length, at.key);
    if (descriptor)
        m_senseKey &= kDescriptorKeyMask;
    m_asc = ByteAt(sense, length, at.asc);
    m_ascq = ByteAt(sense, length, at.ascq);
}
