// Firmware images read from ZVP files (the layout is in ZvpFormat.h).
//
// CZvpHeaderImage reads only the head of a file, the first 128 bytes, to
// judge its texts. CZvpImage reads the whole file for the download: its
// header block and data blocks are sent straight from its buffer, which stays
// valid for the image's lifetime.
#pragma once

#include <cstdint>

#include "catalogue/FirmwareImage.h"
#include "catalogue/ZvpFormat.h"

class CZvpHeaderImage : public CFirmwareImage {
public:
    // Reads the first 128 bytes of the file and, if that worked, parses them.
    // IsLoaded tells whether it worked; if not, texts and fields stay empty.
    explicit CZvpHeaderImage(const CString& fileName);

    // Reads the first 128 bytes and parses them. Fails for a file that cannot
    // be opened for reading (missing, or held open for writing by another
    // handle), that is shorter than 128 bytes, or whose read comes up short.
    // Whatever an earlier Load read is released first, so a failed Load
    // leaves the image unread.
    BOOL Load(const CString& fileName) override;
    // A head is never checksum-tested: always TRUE.
    BOOL Verify() const override { return TRUE; }
    uint32_t GetDataSize() const override { return m_dwDataSize; }
    uint32_t GetBlockSize() const override { return m_dwBlockSize; }
    void ParseHeader() override;

    // The download's shape from W, D and B (D and B as the virtual
    // operations give them).
    ZvpGeometry GetGeometry() const;
    // W + 2, kept to 16 bits: the length word and the header it measures.
    uint16_t GetHeaderBlockLength() const { return static_cast<uint16_t>(GetGeometry().DataOffset()); }

protected:
    // The empty state without a read, for CZvpImage, which reads differently.
    CZvpHeaderImage() = default;

    // Back to the empty state: no buffer, no texts, no fields, not read.
    void ResetImage();

    // The read shared by both variants: open, size, allocate, one read from
    // the start, close. The head (kZvpHeadLength bytes) or, with wholeFile,
    // the whole file, which must then be below 4 GiB. TRUE when every byte
    // asked for was read; a failed allocation fails the read.
    BOOL ReadImageFile(const CString& fileName, bool wholeFile);

    uint16_t m_wHeaderLength = 0;  // W
    uint32_t m_dwDataSize = 0;     // D
    uint32_t m_dwBlockSize = 0;    // B
    uint16_t m_wChecksum = 0;
};

class CZvpImage : public CZvpHeaderImage {
public:
    // Reads the whole file and, if that worked, parses its header and sets
    // the header block and data pointers.
    explicit CZvpImage(const CString& fileName);

    // Reads the whole file, parses its header and sets the header block and
    // data pointers; fails as the head's Load does, and also for a file of
    // 4 GiB or more or one too large to allocate. As there, an earlier read
    // is released first, and no pointer into it survives.
    BOOL Load(const CString& fileName) override;
    // TRUE when the image was read and can be downloaded as its header says:
    // see Check.
    BOOL Verify() const override;
    BOOL IsLoaded() const override { return m_bLoaded; }

    // The first byte of the file; null unless loaded.
    uint8_t* GetHeaderBlock() { return m_pHeaderBlock; }
    // The start of data block index, B bytes from the previous one; null
    // when that block does not lie wholly inside the file (or nothing was
    // read). Every block a verified image's download sends lies inside.
    uint8_t* GetBlockData(int index);

    // Why the image is or is not usable: the checks of CheckZvpFile on what
    // was read (nothing, for an image that was not read: a short file).
    // Verify is TRUE exactly when the image is loaded and this is usable.
    ZvpFileCheck Check() const;

private:
    uint8_t* m_pHeaderBlock = nullptr;  // offset 0 of the file
    uint8_t* m_pData = nullptr;         // offset W + 2; null when that lies past the file
    BOOL m_bLoaded = FALSE;
};
