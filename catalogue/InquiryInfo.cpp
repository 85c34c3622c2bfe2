/*
 * Keeps a fixed-size copy of an INQUIRY answer and cuts the identification texts from it.
 */
#include "catalogue/InquiryInfo.h"

#include <algorithm>
#include <cstring>

#include "catalogue/FieldText.h"

namespace {
// Standard INQUIRY data (SPC): identification fields.
constexpr size_t kVendorOffset = 8, kVendorLength = 8;
constexpr size_t kProductOffset = 16, kProductLength = 16;
constexpr size_t kRevisionOffset = 32, kRevisionLength = 4;
}  // namespace

void CInquiryInfo::Parse(const void* data, size_t size)
{
    // Clearing first makes missing bytes read as zeros: a 34-byte answer gives a revision of at
    // most two characters.
    std::memset(m_data, 0, sizeof m_data);
    std::memcpy(m_data, data, std::min(size, sizeof m_data));
    m_strVendor = FieldText(m_data + kVendorOffset, kVendorLength);
    m_strProduct = FieldText(m_data + kProductOffset, kProductLength);
    m_strRevision = FieldText(m_data + kRevisionOffset, kRevisionLength);
}
