/*
 * Checks the ZVP format code from both sides: reading (header, texts, checksum, usability check
 * and its messages) and building. HandMadeFile is the fixed point between them, written byte by
 * byte without the builder, so that a mistake shared by reader and builder can't hide. Most tests
 * take a good file, change a few bytes and compare the exact result, often on both sides of a
 * limit. Refused calls are also checked for leaving their output untouched.
 */
#include "catalogue/ZvpFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/catalogue/ZvpFixtures.h"

namespace {

using zvp_fixtures::DadFile;
using zvp_fixtures::MakeFile;
using zvp_fixtures::Patch16;
using zvp_fixtures::Patch32;

// Uses the stored length rather than a terminator, so the comparison covers the whole string, and
// gives gtest a type it can print.
std::string Text(const CString& s)
{
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

// A file written out by hand, byte by byte, as the format defines it.
std::vector<uint8_t> HandMadeFile()
{
    // Zero-filled, so the number fields below need only their low bytes and the vendor and product
    // texts get their ending zeros. The size is the 128-byte head plus 4 data bytes.
    std::vector<uint8_t> file(128 + 4, 0);
    file[0] = 126;                                        // W
    file[2] = 4;                                          // D
    file[6] = 2;                                          // B
    const char vendor[] = "KELM", product[] = "RX-318K-P";
    std::copy(vendor, vendor + 4, file.begin() + 12);
    std::copy(product, product + 9, file.begin() + 20);
    const char revision[6] = {'D', 'A', 'D', 0, 0, 0};
    // The zeros after DAD are stored with the bias taken off too. Left as plain zeros they would
    // read back as bias characters and the text would not end.
    for (int i = 0; i < 6; ++i)
        file[38 + i] = static_cast<uint8_t>(revision[i] - kZvpRevisionBias);
    file[56] = 0x04;                                      // 0x0201 + 0x0403
    file[57] = 0x06;
    const uint8_t data[] = {1, 2, 3, 4};
    std::copy(data, data + 4, file.begin() + 128);
    return file;
}

// Checks at compile time that the bias isn't zero, and at run time that it is added to each of the
// six revision bytes.
TEST(ZvpFormat, RevisionBiasIsNotZero)
{
    static_assert(kZvpRevisionBias != 0, "a zero bias would store the revision in the clear");
    // The bias of every byte: a stored zero reads as the bias itself.
    std::vector<uint8_t> file = HandMadeFile();
    // With a bias other than zero, none of the six bytes decodes to zero, so the text fills the
    // field.
    std::fill(file.begin() + 38, file.begin() + 44, uint8_t(0));
    EXPECT_EQ(Text(ZvpRevisionText(file.data(), file.size())), std::string(6, char(kZvpRevisionBias)));
}

TEST(ZvpFormat, ParsesEveryFieldLittleEndian)
{
    std::vector<uint8_t> file = HandMadeFile();
    // Header length, data size and block size in file order. The bytes within each number differ,
    // so a swapped order gives another value: 34 12 must read as 0x1234, not 0x3412.
    const uint8_t numbers[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x04, 0x03, 0x02, 0x01};
    std::copy(numbers, numbers + sizeof numbers, file.begin());
    file[56] = 0xCD;
    file[57] = 0xAB;
    ZvpHeader header;
    // Parsing succeeds although the data size is far beyond the 132 bytes here: it only reads the
    // fields, and judging them is left to CheckZvpFile.
    ASSERT_TRUE(ParseZvpHeader(file.data(), file.size(), header));
    EXPECT_EQ(header.headerLength, 0x1234);
    EXPECT_EQ(header.dataSize, 0x12345678u);
    EXPECT_EQ(header.blockSize, 0x01020304u);
    EXPECT_EQ(header.checksum, 0xABCD);
    EXPECT_EQ(header.vendor, "KELM");
    EXPECT_EQ(header.product, "RX-318K-P");
    EXPECT_EQ(header.revision, "DAD");
    // The data follows the header length plus the 2 bytes of the length field itself: 0x1234 + 2.
    EXPECT_EQ(header.DataOffset(), 0x1236u);
}

TEST(ZvpFormat, TextFieldsEndAtTheirFirstZeroOrFillTheField)
{
    struct TextCase {
        const char* name;
        std::vector<uint8_t> vendorField;  // 8 bytes
        std::string vendor;
    };
    const TextCase cases[] = {
        {"zero-filled", {'K', 'E', 'L', 'M', 0, 0, 0, 0}, "KELM"},
        {"blank-padded", {'K', 'E', 'L', 'M', ' ', ' ', ' ', ' '}, "KELM    "},
        {"full", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "ABCDEFGH"},
        {"zero inside", {'K', 0, 'L', 'M', 0, 0, 0, 0}, "K"},
        {"empty", {0, 'X', 'X', 'X', 'X', 'X', 'X', 'X'}, ""},
    };
    for (const TextCase& c : cases) {
        std::vector<uint8_t> file = HandMadeFile();
        // Overwrites all 8 bytes, so nothing of the hand-made vendor remains behind a zero.
        std::copy(c.vendorField.begin(), c.vendorField.end(), file.begin() + 12);
        // The product field follows at once: a full vendor must not run into it.
        file[20] = 'P';
        ZvpHeader header;
        ASSERT_TRUE(ParseZvpHeader(file.data(), file.size(), header));
        EXPECT_EQ(Text(header.vendor), c.vendor) << c.name;
    }
}

TEST(ZvpFormat, RevisionAddsTheBiasToEachByteAndEndsAtTheFirstZero)
{
    // Makes a file whose revision field holds text, padded with zeros to six bytes, each byte
    // stored less the bias. The cast wraps a negative difference into 0 to 255.
    const auto stored = [](const std::string& text) {
        std::vector<uint8_t> file = HandMadeFile();
        for (size_t i = 0; i < 6; ++i)
            file[38 + i] = static_cast<uint8_t>((i < text.size() ? text[i] : 0) - kZvpRevisionBias);
        return file;
    };
    // 132 is the size of the hand-made file. The temporary vector lives until the end of the full
    // expression, so the pointer stays valid during the call.
    EXPECT_EQ(Text(ZvpRevisionText(stored("DAD").data(), 132)), "DAD");
    // Six characters leave no room for a zero, so the end of the field must end the text.
    EXPECT_EQ(Text(ZvpRevisionText(stored("DADXYZ").data(), 132)), "DADXYZ");
    EXPECT_EQ(Text(ZvpRevisionText(stored("").data(), 132)), "");
    // Only the first byte that becomes zero ends it; later bytes are not read.
    std::vector<uint8_t> file = stored("DAD");
    // The fifth revision byte, behind the zero at offset 41 that ends DAD.
    file[42] = static_cast<uint8_t>('Q' - kZvpRevisionBias);
    EXPECT_EQ(Text(ZvpRevisionText(file.data(), file.size())), "DAD");
    // Wrapping modulo 256: a character below the bias is stored above it.
    file = stored("\x01\xFF");
    EXPECT_EQ(file[38], static_cast<uint8_t>(1 - kZvpRevisionBias));
    EXPECT_EQ(Text(ZvpRevisionText(file.data(), file.size())), "\x01\xFF");
}

// Gives the readers sizes smaller than the real buffer, so a read too far is seen as a wrong
// result without touching foreign memory. A refused read must return false or an empty text.
TEST(ZvpFormat, ReadsNothingOutsideTheBuffer)
{
    const std::vector<uint8_t> file = HandMadeFile();
    ZvpHeader header;
    // A marker value, to show that a refused parse doesn't write to the header.
    header.dataSize = 99;
    EXPECT_FALSE(ParseZvpHeader(file.data(), 127, header));
    EXPECT_EQ(header.dataSize, 99u);  // left as it was
    EXPECT_TRUE(ParseZvpHeader(file.data(), 128, header));
    EXPECT_FALSE(ParseZvpHeader(nullptr, 128, header));

    uint16_t word = 7;
    // Offset 9 is the last byte of 10, so the word's second byte is outside.
    EXPECT_FALSE(ZvpReadLe16(file.data(), 10, 9, word));
    EXPECT_EQ(word, 7);
    uint32_t number = 7;
    // Bytes 7 to 10 are needed and 10 is outside; offset 6 below is the last that fits.
    EXPECT_FALSE(ZvpReadLe32(file.data(), 10, 7, number));
    // SIZE_MAX - 1 + 4 wraps round to 2, so a plain test of offset + 4 against the size would let
    // it pass.
    EXPECT_FALSE(ZvpReadLe32(file.data(), 10, SIZE_MAX - 1, number));  // offset + 4 overflows
    EXPECT_TRUE(ZvpReadLe32(file.data(), 10, 6, number));
    // The field takes bytes 12 to 19. With 15 bytes there the result is empty, not the part that
    // fits; with 20 it is just complete.
    EXPECT_EQ(Text(ZvpFieldText(file.data(), 15, 12, 8)), "");
    EXPECT_EQ(Text(ZvpFieldText(file.data(), 20, 12, 8)), "KELM");
    // The revision ends at offset 44, so 43 bytes are one short.
    EXPECT_EQ(Text(ZvpRevisionText(file.data(), 43)), "");
    // Reading nothing at the very end is allowed, but an offset past the end is refused even for
    // nothing.
    EXPECT_TRUE(ZvpCanRead(10, 10, 0));
    EXPECT_FALSE(ZvpCanRead(10, 11, 0));
    // 1 + SIZE_MAX wraps to 0, so the count must not simply be added to the offset.
    EXPECT_FALSE(ZvpCanRead(10, 1, SIZE_MAX));
}

TEST(ZvpFormat, ChecksumSumsLittleEndianWordsModulo65536)
{
    struct SumCase {
        std::vector<uint8_t> bytes;  // the data, then any bytes after it
        uint32_t dataSize;
        bool computed;
        uint16_t sum;
    };
    const SumCase cases[] = {
        {{0x01, 0x02, 0x03, 0x04}, 4, true, 0x0604},
        {{0xFF, 0xFF, 0x02, 0x00}, 4, true, 0x0001},     // wraps
        {{0x01, 0x02, 0x03, 0x05}, 3, true, 0x0704},     // the byte after odd data is the high byte
        {{0x01, 0x02, 0x03}, 3, false, 0},               // ... and must be there
        {{0x01, 0x02, 0x03, 0x04, 0xAA}, 4, true, 0x0604},  // bytes after even data are not summed
        {{0x01, 0x02}, 4, false, 0},
    };
    for (const SumCase& c : cases) {
        // The data starts at offset 5, so the words must be paired from the start of the data and
        // not from even offsets in the buffer. An 0xEE taken into the sum would change it.
        std::vector<uint8_t> buffer(5 + c.bytes.size(), 0xEE);  // something before the data
        std::copy(c.bytes.begin(), c.bytes.end(), buffer.begin() + 5);
        uint16_t sum = 0;
        EXPECT_EQ(ZvpDataChecksum(buffer.data(), buffer.size(), 5, c.dataSize, sum), c.computed) << c.dataSize;
        // The sum is compared only where one was computed.
        if (c.computed) {
            EXPECT_EQ(sum, c.sum) << c.dataSize;
        }
    }
}

// Also ties the three answers together: a file is usable exactly when its fault is kNone, and
// exactly then the description is empty.
TEST(ZvpFormat, CheckJudgesEveryFixtureAsDescribed)
{
    for (const zvp_fixtures::Fixture& fixture : zvp_fixtures::AllFixtures()) {
        const ZvpFileCheck check = CheckZvpFile(fixture.bytes.data(), fixture.bytes.size());
        EXPECT_EQ(check.fault, fixture.fault) << fixture.name << ": " << Text(DescribeZvpFault(check));
        EXPECT_EQ(check.IsUsable(), fixture.fault == ZvpFault::kNone) << fixture.name;
        EXPECT_EQ(DescribeZvpFault(check).IsEmpty(), check.IsUsable()) << fixture.name;
    }
}

TEST(ZvpFormat, HandMadeFileIsUsable)
{
    const std::vector<uint8_t> file = HandMadeFile();
    const ZvpFileCheck check = CheckZvpFile(file.data(), file.size());
    EXPECT_TRUE(check.IsUsable()) << Text(DescribeZvpFault(check));
    // 0x0201 + 0x0403, the same sum that HandMadeFile stores by hand.
    EXPECT_EQ(check.computedChecksum, 0x0604);
    // 4 data bytes in blocks of 2, with none over.
    EXPECT_EQ(check.header.BlockCount(), 2u);
    EXPECT_EQ(check.header.BytesLeftOut(), 0u);
}

// The patches pile up on the same file within a part, so later messages also show which fault is
// named first when several hold.
TEST(ZvpFormat, DescribesEachFaultWithItsNumbers)
{
    // 872 data bytes after the 128-byte head.
    std::vector<uint8_t> file = DadFile(std::vector<uint8_t>(872, 1), 4);  // 1000 bytes in all
    Patch32(file, kZvpDataSizeOffset, 4096);
    EXPECT_EQ(Text(DescribeZvpFault(CheckZvpFile(file.data(), file.size()))),
              "header claims 4096 data bytes at offset 128 but the file holds 1000");
    // The same bytes given as only 100: a file too short for the head is reported before anything
    // in the header is judged.
    EXPECT_EQ(Text(DescribeZvpFault(CheckZvpFile(file.data(), 100))),
              "the file holds 100 bytes, fewer than the 128 of a ZVP header");

    file = DadFile({1, 2, 3, 4});
    Patch16(file, kZvpChecksumOffset, 0x0406);
    EXPECT_EQ(Text(DescribeZvpFault(CheckZvpFile(file.data(), file.size()))),
              "the header's checksum is 0x0406 but the data sums to 0x0604");

    file = DadFile({1, 2, 3}, 1);
    // Takes away the zero byte that the builder put after the odd data, leaving 128 + 3 = 131
    // bytes.
    file.pop_back();
    const std::string odd = Text(DescribeZvpFault(CheckZvpFile(file.data(), file.size())));
    EXPECT_NE(odd.find("3 data bytes at offset 128"), std::string::npos) << odd;
    EXPECT_NE(odd.find("holds 131"), std::string::npos) << odd;

    // The byte after the data is still missing, but the size over its limit is reported instead.
    // 0x80000000 must print as 2147483648, not as a negative number.
    Patch32(file, kZvpDataSizeOffset, 0x80000000u);
    const std::string large = Text(DescribeZvpFault(CheckZvpFile(file.data(), file.size())));
    EXPECT_NE(large.find("2147483648"), std::string::npos) << large;

    // The shapes a download cannot send whole or sensibly.
    file = DadFile(std::vector<uint8_t>(16, 1), 4);
    // One more than the 16 data bytes.
    Patch32(file, kZvpBlockSizeOffset, 17);
    EXPECT_EQ(Text(DescribeZvpFault(CheckZvpFile(file.data(), file.size()))),
              "header claims 16 data bytes, fewer than one block of 17: the download would send no block");
    // The 16 data bytes are still less than a block, yet the block size limit is named first.
    Patch32(file, kZvpBlockSizeOffset, 0x1000000);
    EXPECT_EQ(Text(DescribeZvpFault(CheckZvpFile(file.data(), file.size()))),
              "header claims a block size of 16777216, more than the 16777215 bytes one WRITE BUFFER command "
              "can carry");
    // The block size is still too large, so this also shows that the header length comes before
    // it.
    Patch16(file, kZvpHeaderLengthOffset, 125);
    EXPECT_EQ(Text(DescribeZvpFault(CheckZvpFile(file.data(), file.size()))),
              "header length 125 makes a header block of 127 bytes, fewer than the 128 of a ZVP header: "
              "the data would overlap it");
}

// Judges the numbers alone, with no file behind them, so sizes up to 2^31 - 1 can pass without
// such a file being made.
TEST(ZvpFormat, GeometryIsJudgedJustInsideAndJustOutsideEachLimit)
{
    struct GeometryCase {
        const char* name;
        uint16_t headerLength;
        uint32_t dataSize;
        uint32_t blockSize;
        ZvpFault fault;
    };
    // The header block is the header length plus 2: 0xFFFD gives 65535, the most that 16 bits
    // hold, and 0xFFFE gives 65536. Where two rules are broken the row fixes the order: with block
    // size 2^32 - 1 and data 2^31 the block size is named, and data size 0 is named as such
    // although it makes no whole block either.
    const GeometryCase cases[] = {
        {"the standard file", 126, 4, 2, ZvpFault::kNone},
        {"header block of 128 bytes", 126, 1, 1, ZvpFault::kNone},
        {"header block of 127 bytes", 125, 1, 1, ZvpFault::kHeaderTooShort},
        {"header length 0", 0, 1, 1, ZvpFault::kHeaderTooShort},
        {"header block of 65535 bytes", 0xFFFD, 1, 1, ZvpFault::kNone},
        {"header block of 65536 bytes", 0xFFFE, 1, 1, ZvpFault::kHeaderTooLong},
        {"data exactly one block", 126, 4096, 4096, ZvpFault::kNone},
        {"data one byte short of a block", 126, 4095, 4096, ZvpFault::kNoWholeBlock},
        {"block size 0xFFFFFF", 126, 0xFFFFFF, 0xFFFFFF, ZvpFault::kNone},
        {"block size 0x1000000", 126, 0x1000000, 0x1000000, ZvpFault::kBlockSizeTooLarge},
        {"block size 2^32 - 1 with data 2^31", 126, 0x80000000u, 0xFFFFFFFFu, ZvpFault::kBlockSizeTooLarge},
        {"data size 2^31 - 1", 126, 0x7FFFFFFF, 0xFFFFFF, ZvpFault::kNone},
        {"data size 2^31", 126, 0x80000000u, 0xFFFFFF, ZvpFault::kDataSizeTooLarge},
        {"data size 0", 126, 0, 1, ZvpFault::kZeroDataSize},
        {"block size 0", 126, 1, 0, ZvpFault::kZeroBlockSize},
    };
    for (const GeometryCase& c : cases) {
        ZvpGeometry geometry;
        geometry.headerLength = c.headerLength;
        geometry.dataSize = c.dataSize;
        geometry.blockSize = c.blockSize;
        EXPECT_EQ(CheckZvpGeometry(geometry), c.fault) << c.name;
    }
}

TEST(ZvpFormat, BuildsTheFileAroundItsData)
{
    const std::vector<uint8_t> built = DadFile({1, 2, 3, 4});
    // Compares all 132 bytes, so the unused parts of the head must be zero as well.
    EXPECT_EQ(built, HandMadeFile());

    // Odd data gets one zero byte after it, so the checksum has its high byte.
    const std::vector<uint8_t> odd = DadFile({1, 2, 3}, 1);
    // 3 data bytes and the added zero.
    ASSERT_EQ(odd.size(), 128u + 4);
    EXPECT_EQ(odd[131], 0);
    // The shift binds tighter than the bitwise or, so this is the little-endian word 0x0204.
    EXPECT_EQ(odd[56] | odd[57] << 8, 0x0201 + 0x0003);
    EXPECT_TRUE(CheckZvpFile(odd.data(), odd.size()).IsUsable());

    // Texts are copied as given, blanks and all.
    const std::vector<uint8_t> padded = MakeFile("KELM    ", "RX-318K-P       ", "DAD", {9, 9}, 2);
    ZvpHeader header;
    ASSERT_TRUE(ParseZvpHeader(padded.data(), padded.size(), header));
    EXPECT_EQ(Text(header.vendor), "KELM    ");
    EXPECT_EQ(Text(header.product), "RX-318K-P       ");
}

TEST(ZvpFormat, BuildRefusesFieldsOutOfRange)
{
    struct BuildCase {
        const char* vendor;
        const char* product;
        const char* revision;
        uint32_t blockSize;
        size_t dataSize;
        bool built;
    };
    // The texts may hold 1 to 8, 1 to 16 and 1 to 6 characters. The first row fills all three
    // fields, and the refused rows have one character too many or none.
    const BuildCase cases[] = {
        {"KELMKELM", "RX-318K-P_RX-318", "DADDAD", 1, 1, true},
        {"V", "P", "R", 4, 4, true},                // exactly one block
        {"V", "P", "R", 5, 4, false},               // no whole block: nothing would be sent
        {"V", "P", "R", 0xFFFFFF, 0xFFFFFF, true},  // the largest block a command carries
        {"V", "P", "R", 0x1000000, 0x1000000, false},
        {"KELMKELMK", "P", "R", 1, 1, false},
        {"", "P", "R", 1, 1, false},
        {"V", "RX-318K-P_RX-318K", "R", 1, 1, false},
        {"V", "", "R", 1, 1, false},
        {"V", "P", "DADDADD", 1, 1, false},
        {"V", "P", "", 1, 1, false},
        {"V", "P", "R", 0, 1, false},
        {"V", "P", "R", 0x80000000u, 1, false},
        {"V", "P", "R", 1, 0, false},
    };
    for (const BuildCase& c : cases) {
        ZvpFileFields fields;
        fields.vendor = c.vendor;
        fields.product = c.product;
        fields.revision = c.revision;
        fields.blockSize = c.blockSize;
        // Up to 16 MiB for the rows at the block size limit.
        const std::vector<uint8_t> data(c.dataSize, 0x55);
        // Not empty beforehand, so that a refused build which cleared or partly filled the output
        // would be noticed.
        std::vector<uint8_t> file = {0xAB};
        CString problem;
        EXPECT_EQ(BuildZvpFile(fields, data.data(), data.size(), file, problem), c.built)
            << c.vendor << '/' << c.product << '/' << c.revision << '/' << c.blockSize;
        if (c.built) {
            // What is built is what the updater takes.
            EXPECT_TRUE(CheckZvpFile(file.data(), file.size()).IsUsable()) << c.blockSize;
        } else {
            EXPECT_EQ(file, std::vector<uint8_t>{0xAB}) << "left untouched";
            EXPECT_FALSE(problem.IsEmpty());
        }
    }
}

// Block size and data size are first held against their own ranges. Only numbers that pass go on
// to the usability check, whose message is then quoted behind a prefix.
TEST(ZvpFormat, BuildSaysWhyTheUpdaterWouldRefuse)
{
    struct ProblemCase {
        uint32_t blockSize;
        size_t dataSize;
        const char* problem;
    };
    // In the first row 5 and 4 are each in range and fail only together. The second row has less
    // than one block too, but its block size is out of range and is reported first.
    const ProblemCase cases[] = {
        {5, 4,
         "the updater would refuse the file: header claims 4 data bytes, fewer than one block of 5: "
         "the download would send no block"},
        {0x1000000, 4, "the block size must be 1 to 16777215; it is 16777216"},
        {0, 4, "the block size must be 1 to 16777215; it is 0"},
        {4, 0, "the data must hold 1 to 2147483647 bytes; it holds 0"},
    };
    for (const ProblemCase& c : cases) {
        ZvpFileFields fields;
        fields.vendor = "V";
        fields.product = "P";
        fields.revision = "R";
        fields.blockSize = c.blockSize;
        const std::vector<uint8_t> data(c.dataSize, 0x55);
        std::vector<uint8_t> file;
        CString problem;
        EXPECT_FALSE(BuildZvpFile(fields, data.data(), data.size(), file, problem));
        // The whole text is compared, so a changed wording in DescribeZvpFault shows up here as
        // well.
        EXPECT_EQ(Text(problem), c.problem);
    }
}

}  // namespace
