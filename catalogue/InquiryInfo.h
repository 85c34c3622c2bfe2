// One INQUIRY answer: its three identification texts and the raw bytes.
// A value type, copied freely.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/CString.h"

class CInquiryInfo {
public:
    static constexpr size_t kDataLength = 96;

    virtual ~CInquiryInfo() {}

    // Reads the answer at the start of data, which must hold kDataLength bytes.
    void Parse(const void* data) { Parse(data, kDataLength); }
    // The same for an answer buffer of size bytes: bytes past it count as zero.
    void Parse(const void* data, size_t size);

    CString GetVendor() const { return m_strVendor; }
    CString GetProduct() const { return m_strProduct; }
    CString GetRevision() const { return m_strRevision; }

    CString m_strVendor;                  // bytes 8 to 15
    CString m_strProduct;                 // bytes 16 to 31
    CString m_strRevision;                // bytes 32 to 35
    uint8_t m_data[kDataLength] = {};     // the answer as parsed; kept, read by nothing
};
