/*
 * Reads, checks, describes and builds ZVP files in memory. Checking parses the header, sums the
 * data and then names the first fault found, which DescribeZvpFault turns into a sentence.
 * Building runs the same geometry test on a planned header before it lays out any bytes, so both
 * directions share one set of limits. Numbers are handled byte by byte, low byte first, which
 * makes the result independent of the host's byte order and alignment.
 */
#include "catalogue/ZvpFormat.h"

#include <cstring>

#include "catalogue/FieldText.h"

// On failure value is left as it was, so a caller must look at the result before using it.
bool ZvpReadLe16(const uint8_t* data, size_t size, size_t offset, uint16_t& value)
{
    if (!ZvpCanRead(size, offset, 2))
        return false;
    // The bytes 0x34 0x12 give 0x1234.
    value = static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
    return true;
}

bool ZvpReadLe32(const uint8_t* data, size_t size, size_t offset, uint32_t& value)
{
    if (!ZvpCanRead(size, offset, 4))
        return false;
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    value = uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 |
            uint32_t(data[offset + 2]) << 16 | uint32_t(data[offset + 3]) << 24;
    return true;
}

void ZvpStoreLe16(uint8_t* to, uint16_t value)
{
    to[0] = static_cast<uint8_t>(value);
    to[1] = static_cast<uint8_t>(value >> 8);
}

void ZvpStoreLe32(uint8_t* to, uint32_t value)
{
    // 0x12345678 is stored as 0x78 0x56 0x34 0x12, the order ZvpReadLe32 expects.
    for (int i = 0; i < 4; ++i)
        to[i] = static_cast<uint8_t>(value >> (8 * i));
}

CString ZvpFieldText(const uint8_t* data, size_t size, size_t offset, size_t length)
{
    // A field that reaches past the buffer gives an empty text, not a shortened one.
    if (data == nullptr || !ZvpCanRead(size, offset, length))
        return CString();
    return FieldText(data + offset, length);
}

CString ZvpRevisionText(const uint8_t* data, size_t size)
{
    if (data == nullptr || !ZvpCanRead(size, kZvpRevisionOffset, kZvpRevisionLength))
        return CString();
    // The bias comes off in a local copy before the text is cut, because the zero bytes that end a
    // short revision are stored biased too and could not be found in the raw field. The cast keeps
    // the sum to 8 bits, which undoes the wrapping subtraction in BuildZvpFile.
    uint8_t text[kZvpRevisionLength];
    for (size_t i = 0; i < kZvpRevisionLength; ++i)
        text[i] = static_cast<uint8_t>(data[kZvpRevisionOffset + i] + kZvpRevisionBias);
    return FieldText(text, kZvpRevisionLength);
}

bool ParseZvpHeader(const uint8_t* data, size_t size, ZvpHeader& header)
{
    if (data == nullptr || size < kZvpHeadLength)
        return false;
    // Filled apart from the caller's header, which therefore changes only when the whole parse
    // succeeds.
    ZvpHeader parsed;
    // Every field lies in the head, so these reads cannot fail; they are
    // checked all the same, in one place.
    const bool numbers = ZvpReadLe16(data, size, kZvpHeaderLengthOffset, parsed.headerLength) &&
                         ZvpReadLe32(data, size, kZvpDataSizeOffset, parsed.dataSize) &&
                         ZvpReadLe32(data, size, kZvpBlockSizeOffset, parsed.blockSize) &&
                         ZvpReadLe16(data, size, kZvpChecksumOffset, parsed.checksum);
    if (!numbers)
        return false;
    parsed.vendor = ZvpFieldText(data, size, kZvpVendorOffset, kZvpVendorLength);
    parsed.product = ZvpFieldText(data, size, kZvpProductOffset, kZvpProductLength);
    parsed.revision = ZvpRevisionText(data, size);
    header = parsed;
    return true;
}

bool ZvpDataChecksum(const uint8_t* data, size_t size, uint32_t dataOffset, uint32_t dataSize,
                     uint16_t& sum)
{
    // An odd size takes one byte more: the high byte of the last word.
    const size_t covered = size_t(dataSize) + (dataSize & 1);
    // The limit on the size is tested before the range, and sum is not written when either fails.
    if (data == nullptr || dataSize > kZvpLargestDataSize || !ZvpCanRead(size, dataOffset, covered))
        return false;
    const uint8_t* words = data + dataOffset;
    uint16_t total = 0;
    // Adds little-endian 16-bit words and drops the carry. For a size of 3 and the bytes 01 02 03
    // 04, covered is 4 and the sum is 0x0201 + 0x0403 = 0x0604, so the byte after the data counts
    // as well.
    for (size_t i = 0; i < covered; i += 2)
        total = static_cast<uint16_t>(total + (words[i] | words[i + 1] << 8));
    sum = total;
    return true;
}

// The first failing test decides the fault, so the order settles which message a header with
// several faults gets. Only the header's numbers are judged here; whether the data lies inside the
// file is left to CheckZvpFile.
ZvpFault CheckZvpGeometry(const ZvpGeometry& g)
{
    if (g.headerLength > kZvpLargestHeaderLength)
        return ZvpFault::kHeaderTooLong;
    if (g.headerLength < kZvpSmallestHeaderLength)
        return ZvpFault::kHeaderTooShort;
    if (g.dataSize == 0)
        return ZvpFault::kZeroDataSize;
    // Has to come before BlockCount is asked, so that a zero block size gets its own fault.
    if (g.blockSize == 0)
        return ZvpFault::kZeroBlockSize;
    if (g.blockSize > kZvpLargestBlockSize)
        return ZvpFault::kBlockSizeTooLarge;
    if (g.dataSize > kZvpLargestDataSize)
        return ZvpFault::kDataSizeTooLarge;
    // For example, 100 data bytes with a block size of 200 hold no whole block.
    if (g.BlockCount() == 0)
        return ZvpFault::kNoWholeBlock;
    return ZvpFault::kNone;
}

ZvpFileCheck CheckZvpFile(const uint8_t* data, size_t size)
{
    ZvpFileCheck check;
    check.fileSize = size;
    // The header stays in its initial state here, so the description of this fault uses only the
    // file size.
    if (!ParseZvpHeader(data, size, check.header)) {
        check.fault = ZvpFault::kShortFile;
        return check;
    }
    const ZvpHeader& h = check.header;
    // Added in 64 bits, since a data size near the 32-bit maximum plus the offset would wrap and
    // seem to fit.
    const uint64_t dataEnd = uint64_t(h.DataOffset()) + h.dataSize;
    // Computed before the geometry is judged, so the result carries the sum even for a header that
    // is then refused, whenever the bytes can be read.
    check.checksumComputed = ZvpDataChecksum(data, size, h.DataOffset(), h.dataSize, check.computedChecksum);

    check.fault = CheckZvpGeometry(h);
    if (check.fault != ZvpFault::kNone)
        return check;
    // Data past the end also leaves the checksum uncomputed, so this test must come first for the
    // fault to be named correctly.
    if (dataEnd > size)
        check.fault = ZvpFault::kDataPastEnd;
    else if (!check.checksumComputed)
        check.fault = ZvpFault::kNoByteAfterData;  // the data fits, so only its odd byte's partner is missing
    else if (check.computedChecksum != h.checksum)
        check.fault = ZvpFault::kChecksumMismatch;
    return check;
}

// Words the fault from the numbers kept in check, without needing the file again. The text is
// empty when there is no fault.
CString DescribeZvpFault(const ZvpFileCheck& check)
{
    // unsigned long holds every size_t and uint32_t of both builds.
    const ZvpHeader& h = check.header;
    // The %lu conversions below take exactly this type, so the numbers are widened once here and
    // not at each call.
    const unsigned long fileSize = static_cast<unsigned long>(check.fileSize);
    const unsigned long dataSize = h.dataSize;
    const unsigned long blockSize = h.blockSize;
    const unsigned long dataOffset = h.DataOffset();
    CString text;
    switch (check.fault) {
    case ZvpFault::kNone:
        break;
    case ZvpFault::kShortFile:
        text.Format("the file holds %lu bytes, fewer than the %lu of a ZVP header", fileSize,
                    static_cast<unsigned long>(kZvpHeadLength));
        break;
    case ZvpFault::kHeaderTooLong:
        text.Format("header length %u makes a header block of %lu bytes, more than 65535",
                    unsigned(h.headerLength), dataOffset);
        break;
    case ZvpFault::kHeaderTooShort:
        text.Format("header length %u makes a header block of %lu bytes, fewer than the %lu of a ZVP header: "
                    "the data would overlap it",
                    unsigned(h.headerLength), dataOffset, static_cast<unsigned long>(kZvpHeadLength));
        break;
    case ZvpFault::kZeroDataSize:
        text = "header claims 0 data bytes: there is nothing to download";
        break;
    case ZvpFault::kZeroBlockSize:
        text = "header claims a block size of 0: the download would send no block";
        break;
    case ZvpFault::kBlockSizeTooLarge:
        text.Format("header claims a block size of %lu, more than the %lu bytes one WRITE BUFFER command can carry",
                    blockSize, static_cast<unsigned long>(kZvpLargestBlockSize));
        break;
    case ZvpFault::kNoWholeBlock:
        text.Format("header claims %lu data bytes, fewer than one block of %lu: the download would send no block",
                    dataSize, blockSize);
        break;
    case ZvpFault::kDataSizeTooLarge:
        text.Format("header claims %lu data bytes, more than the largest of %lu", dataSize,
                    static_cast<unsigned long>(kZvpLargestDataSize));
        break;
    case ZvpFault::kDataPastEnd:
        text.Format("header claims %lu data bytes at offset %lu but the file holds %lu", dataSize, dataOffset,
                    fileSize);
        break;
    case ZvpFault::kNoByteAfterData:
        text.Format("header claims %lu data bytes at offset %lu, an odd count whose checksum takes the byte "
                    "after them, but the file holds %lu",
                    dataSize, dataOffset, fileSize);
        break;
    case ZvpFault::kChecksumMismatch:
        // Four digits with leading zeros, so a sum of 0xA5 appears as 0x00A5.
        text.Format("the header's checksum is 0x%04X but the data sums to 0x%04X", unsigned(h.checksum),
                    unsigned(check.computedChecksum));
        break;
    }
    return text;
}

namespace {

// Copies a text into its zero-filled field; false when it is empty or too long.
bool StoreText(uint8_t* field, size_t length, const CString& text, const char* name, CString& problem)
{
    const size_t size = static_cast<size_t>(text.GetLength());
    // A zero byte inside the text would end it early when the field is read back. A text as long
    // as the field is accepted and then has no zero byte after it, which FieldText allows.
    if (size == 0 || size > length || std::memchr(text.GetString(), 0, size) != nullptr) {
        problem.Format("the %s must hold 1 to %u bytes, none of them zero; \"%s\" holds %u", name,
                       unsigned(length), text.GetString(), unsigned(size));
        return false;
    }
    std::memcpy(field, text.GetString(), size);
    return true;
}

}  // namespace

// Plans the header, has it judged, then builds header and data in a buffer of its own. The
// caller's file is replaced only at the very end; on failure it is untouched and problem says why.
bool BuildZvpFile(const ZvpFileFields& fields, const uint8_t* data, size_t size,
                  std::vector<uint8_t>& file, CString& problem)
{
    // The file's shape is judged by the updater's own check before anything
    // is built; a size beyond the header's 32 bits is too large either way.
    const size_t held = data != nullptr ? size : 0;
    ZvpFileCheck planned;
    planned.header.headerLength = kZvpStandardHeaderLength;
    // A plain conversion would turn a size of 4294967301 into 5 and let it pass; one above the
    // limit is enough to draw the right fault.
    planned.header.dataSize = held > kZvpLargestDataSize ? kZvpLargestDataSize + 1 : static_cast<uint32_t>(held);
    planned.header.blockSize = fields.blockSize;
    planned.fault = CheckZvpGeometry(planned.header);
    switch (planned.fault) {
    case ZvpFault::kNone:
        break;
    case ZvpFault::kZeroDataSize:
    case ZvpFault::kDataSizeTooLarge:
        // Reports the true count, not the capped one in the planned header. Null data counts as 0
        // bytes and ends here, so the copy further down has a real source.
        problem.Format("the data must hold 1 to %lu bytes; it holds %lu",
                       static_cast<unsigned long>(kZvpLargestDataSize), static_cast<unsigned long>(held));
        return false;
    case ZvpFault::kZeroBlockSize:
    case ZvpFault::kBlockSizeTooLarge:
        problem.Format("the block size must be 1 to %lu; it is %lu",
                       static_cast<unsigned long>(kZvpLargestBlockSize),
                       static_cast<unsigned long>(fields.blockSize));
        return false;
    default:
        // Reached, for example, when the data is smaller than one block.
        problem.Format("the updater would refuse the file: %s", DescribeZvpFault(planned).GetString());
        return false;
    }

    const uint32_t dataSize = planned.header.dataSize;
    // An odd size gets one zero byte more, the partner its checksum needs: 101 data bytes take up
    // 102, while the header still says 101. The zero fill also supplies the bytes after short
    // texts.
    std::vector<uint8_t> built(kZvpHeadLength + size + (size & 1), 0);
    uint8_t* head = built.data();
    // The first text refused ends the build, so problem describes that one alone.
    if (!StoreText(head + kZvpVendorOffset, kZvpVendorLength, fields.vendor, "vendor", problem) ||
        !StoreText(head + kZvpProductOffset, kZvpProductLength, fields.product, "product", problem) ||
        !StoreText(head + kZvpRevisionOffset, kZvpRevisionLength, fields.revision, "revision", problem))
        return false;
    // The bias applies to the whole field, so the zero bytes that end the text
    // are stored biased too.
    for (size_t i = 0; i < kZvpRevisionLength; ++i)
        head[kZvpRevisionOffset + i] = static_cast<uint8_t>(head[kZvpRevisionOffset + i] - kZvpRevisionBias);

    ZvpStoreLe16(head + kZvpHeaderLengthOffset, kZvpStandardHeaderLength);
    ZvpStoreLe32(head + kZvpDataSizeOffset, dataSize);
    ZvpStoreLe32(head + kZvpBlockSizeOffset, fields.blockSize);
    std::memcpy(head + kZvpHeadLength, data, size);

    uint16_t sum = 0;
    // The sum covers the data and its padding byte but not the header, so storing it afterwards
    // does not alter it. An odd last byte of 0x7F adds 0x007F.
    ZvpDataChecksum(built.data(), built.size(), kZvpHeadLength, dataSize, sum);  // in range by construction
    ZvpStoreLe16(head + kZvpChecksumOffset, sum);
    // The caller's former contents move into built and are released on return.
    file.swap(built);
    return true;
}
