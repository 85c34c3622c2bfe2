// Text fields of drive answers and file headers: a field's text ends at its
// first zero byte, otherwise it fills the field; blanks are part of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/CString.h"

inline CString FieldText(const uint8_t* field, size_t size)
{
    const void* zero = std::memchr(field, 0, size);
    const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - field) : size;
    return CString(reinterpret_cast<const char*>(field), static_cast<int>(length));
}
