// A firmware image: a ZVP file, or its head, read into memory. The image
// owns what it read and releases it when it is destroyed, whether or not the
// read succeeded. Images are built, read and parsed by their constructors,
// created with new and deleted through the virtual destructor by their owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/CString.h"
#include "framework/Types.h"

class CFirmwareImage {
public:
    virtual ~CFirmwareImage() {}

    CFirmwareImage(const CFirmwareImage&) = delete;
    CFirmwareImage& operator=(const CFirmwareImage&) = delete;

    // Reads the file into a new buffer: TRUE when all that was asked for was
    // read. On failure the image stays unread (any buffer stays with it).
    virtual BOOL Load(const CString& fileName) = 0;
    // TRUE when the image may be downloaded.
    virtual BOOL Verify() const = 0;
    // TRUE after a successful Load.
    virtual BOOL IsLoaded() const { return m_bHeaderRead; }
    virtual uint32_t GetDataSize() const = 0;   // D of the header
    virtual uint32_t GetBlockSize() const = 0;  // B of the header
    // Fills the header fields from the buffer.
    virtual void ParseHeader() = 0;

    // The name given to a successful Load; empty otherwise.
    CString GetFileName() const { return m_strFileName; }
    // The header texts, empty until parsed; the revision with its bias removed.
    CString GetVendor() const { return m_strVendor; }
    CString GetProduct() const { return m_strProduct; }
    CString GetRevision() const { return m_strRevision; }
    // The text of the buffer field at offset, length bytes long: up to its
    // first zero byte, or the whole field. Empty when the field does not lie
    // wholly inside what was read.
    CString GetText(size_t offset, size_t length) const;

protected:
    // The empty state: no texts, no buffer, nothing read.
    CFirmwareImage() = default;

    CString m_strFileName;
    CString m_strVendor;
    CString m_strProduct;
    CString m_strRevision;
    BOOL m_bHeaderRead = FALSE;
    std::unique_ptr<uint8_t[]> m_pBuffer;  // what was read; null before a read
    uint32_t m_dwBufferSize = 0;           // bytes in m_pBuffer
};
