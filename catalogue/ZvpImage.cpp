/*
 * Loads firmware images in two depths, the head alone or the whole file, through one shared read
 * routine. Each load empties the image, reads, then copies the parsed header into the members from
 * which the geometry is computed. The whole-file variant also keeps pointers into the shared
 * buffer, so they are dropped before it is released and set again once it is refilled.
 */
#include "catalogue/ZvpImage.h"

#include <new>

#include "catalogue/ReadOnlyFile.h"

CZvpHeaderImage::CZvpHeaderImage(const CString& fileName)
{
    CZvpHeaderImage::Load(fileName);
}

void CZvpHeaderImage::ResetImage()
{
    m_strFileName.Empty();
    m_strVendor.Empty();
    m_strProduct.Empty();
    m_strRevision.Empty();
    m_bHeaderRead = FALSE;
    m_pBuffer.reset();
    m_dwBufferSize = 0;
    m_wHeaderLength = 0;
    m_dwDataSize = 0;
    m_dwBlockSize = 0;
    m_wChecksum = 0;
}

BOOL CZvpHeaderImage::ReadImageFile(const CString& fileName, bool wholeFile)
{
    std::unique_ptr<CReadOnlyFile> file = OpenReadOnlyFile(fileName);
    uint64_t size = 0;
    if (file == nullptr || !file->GetSize(size) || size < kZvpHeadLength)
        return FALSE;
    // One buffer, described by 32-bit sizes, holds the whole file.
    if (wholeFile && size > UINT32_MAX)
        return FALSE;
    const uint32_t count = wholeFile ? static_cast<uint32_t>(size) : kZvpHeadLength;
    m_pBuffer.reset(new (std::nothrow) uint8_t[count]());
    m_dwBufferSize = m_pBuffer != nullptr ? count : 0;
    if (m_pBuffer == nullptr)
        return FALSE;
    const uint32_t read = file->ReadFromStart(m_pBuffer.get(), count);
    file.reset();  // closed as soon as it has been read
    // A short read leaves the buffer allocated and its size set, so only this result and the flags
    // the callers set after it tell success.
    return read >= count ? TRUE : FALSE;
}

BOOL CZvpHeaderImage::Load(const CString& fileName)
{
    ResetImage();
    if (!ReadImageFile(fileName, false))
        return FALSE;
    m_strFileName = fileName;
    m_bHeaderRead = TRUE;
    CZvpHeaderImage::ParseHeader();
    return TRUE;
}

void CZvpHeaderImage::ParseHeader()
{
    ZvpHeader header;
    if (!ParseZvpHeader(m_pBuffer.get(), m_dwBufferSize, header))
        return;
    m_wHeaderLength = header.headerLength;
    m_dwDataSize = header.dataSize;
    m_dwBlockSize = header.blockSize;
    m_strVendor = header.vendor;
    m_strProduct = header.product;
    m_strRevision = header.revision;
    m_wChecksum = header.checksum;
}

ZvpGeometry CZvpHeaderImage::GetGeometry() const
{
    ZvpGeometry geometry;
    geometry.headerLength = m_wHeaderLength;
    geometry.dataSize = GetDataSize();
    geometry.blockSize = GetBlockSize();
    return geometry;
}

CZvpImage::CZvpImage(const CString& fileName)
{
    CZvpImage::Load(fileName);
}

BOOL CZvpImage::Load(const CString& fileName)
{
    m_pHeaderBlock = nullptr;
    m_pData = nullptr;
    m_bLoaded = FALSE;
    ResetImage();
    if (!ReadImageFile(fileName, true))
        return FALSE;
    m_strFileName = fileName;
    // m_bHeaderRead stays FALSE here, since this class answers IsLoaded from its own flag.
    m_bLoaded = TRUE;
    CZvpHeaderImage::ParseHeader();
    m_pHeaderBlock = m_pBuffer.get();
    const uint32_t dataOffset = GetGeometry().DataOffset();
    // With W = 126 and a 128-byte file the offset equals the size, and m_pData points one past the
    // end: non-null, but not readable.
    if (dataOffset <= m_dwBufferSize)
        m_pData = m_pBuffer.get() + dataOffset;
    return TRUE;
}

ZvpFileCheck CZvpImage::Check() const
{
    // The flag is tested, not the buffer, which can exist after a short read.
    if (!m_bLoaded)
        return CheckZvpFile(nullptr, 0);
    return CheckZvpFile(m_pBuffer.get(), m_dwBufferSize);
}

BOOL CZvpImage::Verify() const
{
    return m_bLoaded && Check().IsUsable() ? TRUE : FALSE;
}

uint8_t* CZvpImage::GetBlockData(int index)
{
    if (m_pData == nullptr || index < 0)
        return nullptr;
    const ZvpGeometry geometry = GetGeometry();
    const uint64_t start = geometry.BlockOffset(static_cast<uint32_t>(index));
    // In 64 bits the sum cannot wrap. With W = 126, B = 1000 and index 2, start is 2128 and the
    // file needs 3128 bytes. The limit is the file's end, not D.
    if (start + geometry.blockSize > m_dwBufferSize)
        return nullptr;
    return m_pHeaderBlock + static_cast<size_t>(start);
}
