/*
 * Builds ZVP files in memory: MakeFile has BuildZvpFile make a usable one, the patch functions
 * overwrite numbers in it, and AllFixtures pairs each result with the fault the check must report.
 * A patch leaves the checksum as it was. Where a patched header length picks out other bytes that
 * still lie in the file, FixChecksum runs last, so that the header length is the one fault left. A
 * build, patch or checksum that can't be done throws rather than handing back a half-made fixture.
 */
#include "tests/catalogue/ZvpFixtures.h"

#include <stdexcept>

namespace zvp_fixtures {

// Throws std::invalid_argument with the builder's own reason when it refuses the fields or the
// data. A broken file therefore can't be asked for here: it is built valid and patched afterwards.
std::vector<uint8_t> MakeFile(const char* vendor, const char* product, const char* revision,
                              const std::vector<uint8_t>& data, uint32_t blockSize)
{
    ZvpFileFields fields;
    fields.vendor = vendor;
    fields.product = product;
    fields.revision = revision;
    fields.blockSize = blockSize;
    std::vector<uint8_t> file;
    CString problem;
    if (!BuildZvpFile(fields, data.data(), data.size(), file, problem))
        throw std::invalid_argument(problem.GetString());
    return file;
}

std::vector<uint8_t> DadFile(const std::vector<uint8_t>& data, uint32_t blockSize)
{
    return MakeFile("KELM", "RX-318K-P", "DAD", data, blockSize);
}

// Stores the low byte first, or throws when the two bytes don't both lie in the file. The checksum
// stays right only as long as the header still points at the same data bytes.
void Patch16(std::vector<uint8_t>& file, size_t offset, uint16_t value)
{
    if (!ZvpCanRead(file.size(), offset, 2))
        throw std::out_of_range("patch past the file");
    ZvpStoreLe16(file.data() + offset, value);
}

void Patch32(std::vector<uint8_t>& file, size_t offset, uint32_t value)
{
    if (!ZvpCanRead(file.size(), offset, 4))
        throw std::out_of_range("patch past the file");
    ZvpStoreLe32(file.data() + offset, value);
}

// Sums the data that the header points at now, so patches to the header length or data size must
// come first. Storing the sum doesn't change it unless the data covers the checksum field: with
// header length 0, 8 data bytes lie at offsets 2 to 9, clear of it.
void FixChecksum(std::vector<uint8_t>& file)
{
    ZvpHeader header;
    uint16_t sum = 0;
    if (!ParseZvpHeader(file.data(), file.size(), header) ||
        !ZvpDataChecksum(file.data(), file.size(), header.DataOffset(), header.dataSize, sum))
        throw std::invalid_argument("the data does not lie in the file");
    Patch16(file, kZvpChecksumOffset, sum);
}

std::vector<uint8_t> Counting(size_t size)
{
    std::vector<uint8_t> data(size);
    // The cast keeps the low 8 bits: index 36 gives 253, index 37 gives 260, stored as 4. The
    // pattern repeats after 256 bytes.
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 1);
    return data;
}

// A broken file may break more than one rule; its fault is the one the check must report first.
// The list thus also pins the order of the checks.
std::vector<Fixture> AllFixtures()
{
    std::vector<Fixture> all;
    // Takes the bytes by value: a temporary is moved into the list, a named file is copied.
    const auto add = [&all](const char* name, ZvpFault fault, std::vector<uint8_t> bytes) {
        all.push_back({name, fault, std::move(bytes)});
    };

    // Usable files.
    add("dad-4-bytes", ZvpFault::kNone, DadFile());
    // Two whole blocks of 4 with 2 bytes over, which is still usable.
    add("dad-10-bytes-block-4", ZvpFault::kNone, DadFile(Counting(10), 4));
    add("dad-odd-3-bytes", ZvpFault::kNone, DadFile({1, 2, 3}, 1));
    add("dad-300-blocks", ZvpFault::kNone, DadFile(Counting(600), 2));
    add("dad-data-exactly-one-block", ZvpFault::kNone, DadFile(Counting(64), 64));
    // The blanks fill the fields to their 8, 16 and 6 bytes, so no zero ends the texts.
    add("blank-padded-texts", ZvpFault::kNone, MakeFile("KELM    ", "RX-318K-P       ", "DAD   ", Counting(8), 4));
    add("six-character-revision", ZvpFault::kNone, MakeFile("KELM", "RX-318K-P", "DADXYZ", Counting(8), 4));
    // 0xFFFF + 0x0002 is 0x10001, kept as 0x0001.
    add("wrapping-sum", ZvpFault::kNone, DadFile({0xFF, 0xFF, 0x02, 0x00}));
    // The smallest usable file: the 128-byte head, then one block of 2 bytes.
    add("smallest-130-bytes", ZvpFault::kNone, DadFile({1, 2}));
    {
        // A longer header: the data starts at offset 302.
        std::vector<uint8_t> file = DadFile(Counting(16), 8);
        // 128 + 174 is 302, which is the new header length 300 plus its own 2 bytes. The data only
        // moves, so its checksum still holds.
        file.insert(file.begin() + kZvpHeadLength, 174, 0xEE);
        Patch16(file, kZvpHeaderLengthOffset, 300);
        add("long-header", ZvpFault::kNone, file);
    }

    // Broken files.
    {
        std::vector<uint8_t> file = DadFile({1, 2});
        file.resize(kZvpHeadLength - 1);
        add("short-127-bytes", ZvpFault::kShortFile, file);
    }
    {
        std::vector<uint8_t> file = DadFile();
        file[kZvpChecksumOffset] ^= 0x01;
        add("wrong-checksum", ZvpFault::kChecksumMismatch, file);
    }
    {
        // The checksum bytes swapped: 06 04 where 04 06 belongs.
        std::vector<uint8_t> file = DadFile();
        Patch16(file, kZvpChecksumOffset, 0x0406);
        add("checksum-bytes-swapped", ZvpFault::kChecksumMismatch, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(100), 4);
        // The data would end at 128 + 4096 = 4224 in a file of 228 bytes.
        Patch32(file, kZvpDataSizeOffset, 4096);
        add("data-past-end", ZvpFault::kDataPastEnd, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(100), 4);
        // The closest miss: the data would end at 229, one past the 228 bytes there are.
        Patch32(file, kZvpDataSizeOffset, 101);
        add("data-one-byte-past-end", ZvpFault::kDataPastEnd, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(100), 4);
        Patch16(file, kZvpHeaderLengthOffset, 2000);
        add("header-length-past-end", ZvpFault::kDataPastEnd, file);
    }
    {
        // 3 data bytes with nothing after them.
        std::vector<uint8_t> file = DadFile({1, 2, 3}, 1);
        // The data ends at 131 and so does the file, so the last checksum word lacks its high
        // byte.
        file.pop_back();
        add("odd-data-at-end", ZvpFault::kNoByteAfterData, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(8), 4);
        Patch32(file, kZvpDataSizeOffset, 0);
        add("data-size-0", ZvpFault::kZeroDataSize, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(8), 4);
        Patch32(file, kZvpBlockSizeOffset, 0);
        add("block-size-0", ZvpFault::kZeroBlockSize, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(8), 4);
        // This size also runs past the end of the file; the size limit must be reported before
        // that.
        Patch32(file, kZvpDataSizeOffset, 0x80000000u);
        add("data-size-2-31", ZvpFault::kDataSizeTooLarge, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(8), 4);
        Patch32(file, kZvpDataSizeOffset, 0xFFFFFFFFu);
        add("data-size-all-ones", ZvpFault::kDataSizeTooLarge, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(8), 4);
        // 0xFFFE + 2 is 65536, which becomes 0 in 16 bits.
        Patch16(file, kZvpHeaderLengthOffset, 0xFFFE);
        add("header-block-wraps", ZvpFault::kHeaderTooLong, file);
    }

    // Shapes a download cannot send whole or sensibly.
    {
        // 128 bytes with 2 data bytes at their end: the data overlaps the head.
        std::vector<uint8_t> file = DadFile({1, 2});
        file.resize(kZvpHeadLength);
        // 124 + 2 puts the data at offset 126, the last two bytes of the head.
        Patch16(file, kZvpHeaderLengthOffset, uint16_t(kZvpHeadLength - 4));
        file[126] = 0x34;
        file[127] = 0x12;
        FixChecksum(file);
        add("header-block-126-bytes", ZvpFault::kHeaderTooShort, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(8), 4);
        Patch16(file, kZvpHeaderLengthOffset, kZvpSmallestHeaderLength - 1);
        FixChecksum(file);
        add("header-block-127-bytes", ZvpFault::kHeaderTooShort, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(8), 4);
        Patch16(file, kZvpHeaderLengthOffset, 0);
        FixChecksum(file);
        add("header-length-0", ZvpFault::kHeaderTooShort, file);
    }
    {
        // Blocks need no more than the data: 6 bytes in blocks of 64.
        std::vector<uint8_t> file = DadFile(Counting(6), 2);
        // Patched in, because the builder refuses a block larger than the data.
        Patch32(file, kZvpBlockSizeOffset, 64);
        add("data-smaller-than-block", ZvpFault::kNoWholeBlock, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(64), 64);
        Patch32(file, kZvpBlockSizeOffset, 65);
        add("data-one-byte-short-of-a-block", ZvpFault::kNoWholeBlock, file);
    }
    {
        // The largest block size passes its own limit; the data is what is short.
        std::vector<uint8_t> file = DadFile(Counting(8), 4);
        Patch32(file, kZvpBlockSizeOffset, kZvpLargestBlockSize);
        add("block-size-24-bits", ZvpFault::kNoWholeBlock, file);
    }
    {
        // 16 MiB blocks, and a data size to match, which the file does not hold.
        std::vector<uint8_t> file = DadFile(Counting(8), 4);
        Patch32(file, kZvpBlockSizeOffset, kZvpLargestBlockSize + 1);
        // Raised along with the block size, so that the data would make one whole block and only
        // the block limit and the file's end are broken.
        Patch32(file, kZvpDataSizeOffset, kZvpLargestBlockSize + 1);
        add("block-size-past-24-bits", ZvpFault::kBlockSizeTooLarge, file);
    }
    {
        std::vector<uint8_t> file = DadFile(Counting(8), 4);
        Patch32(file, kZvpBlockSizeOffset, 0xFFFFFFFFu);
        // Both sizes are over their limits here; the block size must be reported first.
        Patch32(file, kZvpDataSizeOffset, 0x80000000u);
        add("block-size-all-ones-data-2-31", ZvpFault::kBlockSizeTooLarge, file);
    }
    return all;
}

}  // namespace zvp_fixtures
