// The ZVP firmware file, on a memory buffer: its header layout, the revision
// bias, and the one parser, checksum, usability check and builder that every
// reader and writer of these files uses (the firmware images, zvptool, the
// fuzzer's seeds, the simulated drive's firmware loader).
//
// All multi-byte numbers are little-endian. Text fields end at their first
// zero byte, otherwise they fill the field; blanks are part of the text. The
// revision field is stored biased by kZvpRevisionBias.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/CString.h"

// Every stored revision byte is the character's code minus this bias, modulo
// 256; reading adds it back. The same for every file and all six bytes.
constexpr uint8_t kZvpRevisionBias = 0x5A;

// The head of the file as it lies on disk. Only its layout is used: fields
// are read and written through the bounds-checked helpers below.
struct ZvpHead {
    uint8_t headerLength[2];  // W: bytes after this field up to the data
    uint8_t dataSize[4];      // D
    uint8_t blockSize[4];     // B: the data is downloaded in blocks of B bytes
    uint8_t unused10[2];
    uint8_t vendor[8];
    uint8_t product[16];
    uint8_t unused36[2];
    uint8_t revision[6];      // biased
    uint8_t unused44[2];
    uint8_t word46[2];
    uint8_t word48[2];
    uint8_t text50[6];
    uint8_t checksum[2];      // sum of the data's 16-bit words, modulo 65536
    uint8_t flags58;          // bits 7 and 6; not used by this system
    uint8_t unused59[69];
};

constexpr size_t kZvpHeaderLengthOffset = offsetof(ZvpHead, headerLength);
constexpr size_t kZvpDataSizeOffset = offsetof(ZvpHead, dataSize);
constexpr size_t kZvpBlockSizeOffset = offsetof(ZvpHead, blockSize);
constexpr size_t kZvpVendorOffset = offsetof(ZvpHead, vendor);
constexpr size_t kZvpVendorLength = sizeof(ZvpHead::vendor);
constexpr size_t kZvpProductOffset = offsetof(ZvpHead, product);
constexpr size_t kZvpProductLength = sizeof(ZvpHead::product);
constexpr size_t kZvpRevisionOffset = offsetof(ZvpHead, revision);
constexpr size_t kZvpRevisionLength = sizeof(ZvpHead::revision);
constexpr size_t kZvpChecksumOffset = offsetof(ZvpHead, checksum);

// Every file holds at least this much, whatever its header length says.
constexpr uint32_t kZvpHeadLength = sizeof(ZvpHead);
// The header length of the files built here: the data starts right after the head.
constexpr uint16_t kZvpStandardHeaderLength = kZvpHeadLength - sizeof(ZvpHead::headerLength);
// The download counts blocks as signed 32-bit numbers: larger data sizes are refused.
constexpr uint32_t kZvpLargestDataSize = 0x7FFFFFFF;
// The header block (W + 2 bytes) is downloaded with a 16-bit length.
constexpr uint16_t kZvpLargestHeaderLength = 0xFFFF - 2;
// The header block holds at least the head, so that the data never overlaps
// it: the files built here have the smallest header length there is.
constexpr uint16_t kZvpSmallestHeaderLength = kZvpStandardHeaderLength;
// Each block goes out in one WRITE BUFFER command, whose parameter list
// length has 24 bits.
constexpr uint32_t kZvpLargestBlockSize = 0xFFFFFF;

static_assert(sizeof(ZvpHead) == 128, "the head of a ZVP file is 128 bytes");
static_assert(alignof(ZvpHead) == 1, "byte fields only, no padding");
static_assert(kZvpHeaderLengthOffset == 0 && kZvpDataSizeOffset == 2 && kZvpBlockSizeOffset == 6,
              "numbers at the start of the head");
static_assert(kZvpVendorOffset == 12 && kZvpProductOffset == 20 && kZvpRevisionOffset == 38,
              "text fields of the head");
static_assert(offsetof(ZvpHead, word46) == 46 && offsetof(ZvpHead, text50) == 50, "unused fields");
static_assert(kZvpChecksumOffset == 56 && offsetof(ZvpHead, flags58) == 58 &&
                  offsetof(ZvpHead, unused59) == 59,
              "checksum and flags");
static_assert(kZvpStandardHeaderLength == 126, "files built here carry their data at offset 128");

// True when count bytes at offset lie inside a buffer of size bytes; no
// overflow for any values.
inline bool ZvpCanRead(size_t size, size_t offset, size_t count)
{
    return offset <= size && count <= size - offset;
}

// Little-endian numbers at offset; false, value untouched, past the buffer.
bool ZvpReadLe16(const uint8_t* data, size_t size, size_t offset, uint16_t& value);
bool ZvpReadLe32(const uint8_t* data, size_t size, size_t offset, uint32_t& value);
void ZvpStoreLe16(uint8_t* to, uint16_t value);
void ZvpStoreLe32(uint8_t* to, uint32_t value);

// The text of the field at offset, length bytes long; empty when the field
// does not lie wholly inside the buffer.
CString ZvpFieldText(const uint8_t* data, size_t size, size_t offset, size_t length);
// The revision text: the six stored bytes plus the bias, up to the first zero.
CString ZvpRevisionText(const uint8_t* data, size_t size);

// The shape of a file's download, from the header's three numbers: where
// the data starts, which whole blocks go out and what stays behind. The one
// place that computes them, for the usability check, the images, the
// download and the simulated drive's loader.
struct ZvpGeometry {
    uint16_t headerLength = 0;  // W; the data starts at offset W + 2
    uint32_t dataSize = 0;      // D
    uint32_t blockSize = 0;     // B

    // W + 2: where the data starts, and the length of the header block
    // (bytes 0 to W + 1) that is downloaded first.
    uint32_t DataOffset() const { return uint32_t(headerLength) + 2; }
    // Blocks a download sends, and the data bytes after the last whole block
    // that it leaves out; 0 and D for a block size of 0.
    uint32_t BlockCount() const { return blockSize != 0 ? dataSize / blockSize : 0; }
    uint32_t BytesLeftOut() const { return dataSize - BlockCount() * blockSize; }
    // Where block index starts in the file: W + 2 + index * B, without overflow.
    uint64_t BlockOffset(uint32_t index) const { return uint64_t(DataOffset()) + uint64_t(index) * blockSize; }
};

// The header fields this system reads.
struct ZvpHeader : ZvpGeometry {
    CString vendor;
    CString product;
    CString revision;           // bias removed
    uint16_t checksum = 0;      // as stored
};

// Reads the header from the first bytes of a file. False, with header left
// as it was, when the buffer holds fewer than kZvpHeadLength bytes.
bool ParseZvpHeader(const uint8_t* data, size_t size, ZvpHeader& header);

// The sum, modulo 65536, of the little-endian 16-bit words of the dataSize
// bytes at dataOffset; for an odd dataSize the last word takes the byte after
// the data as its high byte. False when those bytes are not all in the buffer.
bool ZvpDataChecksum(const uint8_t* data, size_t size, uint32_t dataOffset, uint32_t dataSize,
                     uint16_t& sum);

// Why a file is not usable as a full image, in the order of the checks.
enum class ZvpFault {
    kNone,
    kShortFile,          // fewer than kZvpHeadLength bytes
    kHeaderTooLong,      // W + 2 does not fit the 16-bit header block length
    kHeaderTooShort,     // W + 2 below kZvpHeadLength: the data would overlap the head
    kZeroDataSize,
    kZeroBlockSize,
    kBlockSizeTooLarge,  // B above kZvpLargestBlockSize
    kDataSizeTooLarge,   // D of 2^31 or more
    kNoWholeBlock,       // D below B: the download would send no block
    kDataPastEnd,        // W + 2 + D beyond the end of the file
    kNoByteAfterData,    // odd D, and the file ends with the data
    kChecksumMismatch,
};

struct ZvpFileCheck {
    ZvpFault fault = ZvpFault::kShortFile;
    size_t fileSize = 0;
    ZvpHeader header;              // as parsed; all zero for a short file
    bool checksumComputed = false; // the data lay in the file, so the sum was taken
    uint16_t computedChecksum = 0;

    bool IsUsable() const { return fault == ZvpFault::kNone; }
};

// The faults that the header's numbers show by themselves, the first of
// them in the order above (kHeaderTooLong to kNoWholeBlock), or kNone: a
// download of this shape would send the header block and at least one whole
// block, each in one WRITE BUFFER command.
ZvpFault CheckZvpGeometry(const ZvpGeometry& geometry);

// Judges a whole file held in memory as a full image that can be downloaded:
// its geometry passes, every block the download sends, and every byte the
// checksum covers, lies in it, and the checksum matches. Reads nothing
// outside the buffer.
ZvpFileCheck CheckZvpFile(const uint8_t* data, size_t size);

// One line saying why the file is not usable, with the numbers; empty for a
// usable one.
CString DescribeZvpFault(const ZvpFileCheck& check);

// What a file built here says about itself.
struct ZvpFileFields {
    CString vendor;    // 1 to 8 bytes
    CString product;   // 1 to 16 bytes
    CString revision;  // 1 to 6 bytes
    uint32_t blockSize = 0;  // 1 to kZvpLargestBlockSize, and no more than the data
};

// Builds a whole file around data: header length 126 (the data at offset
// 128), the texts zero-filled after their end (the revision's end stored
// biased), the checksum computed, every other field zero, and for an odd data
// size one zero byte after the data. The data holds 1 to 2^31 - 1 bytes, at
// least one block. Returns false with the reason in problem, and file
// untouched, when a field or the data is out of range: it builds no file
// that CheckZvpFile would refuse.
bool BuildZvpFile(const ZvpFileFields& fields, const uint8_t* data, size_t size,
                  std::vector<uint8_t>& file, CString& problem);
