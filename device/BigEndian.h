// Numbers in command packets and drive answers: most significant byte
// first, as SPC and MMC store them. The caller owns the field's bounds.
#pragma once

#include <cstdint>

inline void PutBigEndian16(uint8_t* field, uint32_t value)
{
    field[0] = static_cast<uint8_t>(value >> 8);
    field[1] = static_cast<uint8_t>(value);
}

inline void PutBigEndian24(uint8_t* field, uint32_t value)
{
    field[0] = static_cast<uint8_t>(value >> 16);
    PutBigEndian16(field + 1, value);
}

inline void PutBigEndian32(uint8_t* field, uint32_t value)
{
    PutBigEndian16(field, value >> 16);
    PutBigEndian16(field + 2, value);
}

inline uint32_t GetBigEndian16(const uint8_t* field)
{
    return uint32_t(field[0]) << 8 | field[1];
}

inline uint32_t GetBigEndian24(const uint8_t* field)
{
    return uint32_t(field[0]) << 16 | GetBigEndian16(field + 1);
}

inline uint32_t GetBigEndian32(const uint8_t* field)
{
    return GetBigEndian16(field) << 16 | GetBigEndian16(field + 2);
}
