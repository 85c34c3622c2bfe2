// The firmware images on real files in a temporary folder: natively through
// the POSIX reader, under Wine through the Win32 file functions.
#include "catalogue/ZvpImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/Entry.h"
#include "catalogue/EntryList.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/ZvpFixtures.h"

namespace {

using zvp_fixtures::DadFile;
using zvp_fixtures::MakeFile;
using zvp_fixtures::Patch16;

// Writes firmware files into a temporary folder and opens them as CZvpHeaderImage, which gets by
// with the 128-byte head, or as CZvpImage, which holds the whole file. Most tests build bytes with
// DadFile or MakeFile, patch some of them, write the file and then load it. Loading and verifying
// are separate results: a file can load and still fail Verify, and Check then names the fault. A
// load that fails leaves empty texts and zero sizes, which ExpectUnread checks. The last test
// joins the images to the entry list, from a drive's identity to the chosen file.
class ZvpImageTest : public catalogue_test::TempFolderTest {};

// What an image that was not read looks like.
void ExpectUnread(const CFirmwareImage& image, const std::string& what)
{
    EXPECT_FALSE(image.IsLoaded()) << what;
    EXPECT_EQ(image.GetFileName(), "") << what;
    EXPECT_EQ(image.GetVendor(), "") << what;
    EXPECT_EQ(image.GetProduct(), "") << what;
    EXPECT_EQ(image.GetRevision(), "") << what;
    EXPECT_EQ(image.GetDataSize(), 0u) << what;
    EXPECT_EQ(image.GetBlockSize(), 0u) << what;
}

TEST_F(ZvpImageTest, BothVariantsReadA128ByteFileAndNeitherA127ByteOne)
{
    std::vector<uint8_t> file = DadFile({1, 2});
    file.resize(128);
    // The header block is two bytes longer than the value in this field: 124 stored gives the
    // length of 126 expected below, so the data start at offset 126.
    Patch16(file, kZvpHeaderLengthOffset, 124);  // 2 data bytes at offsets 126 and 127
    // The checksum is made right again after the patch, so that the short header is the fault
    // Check reports and not a checksum mismatch.
    zvp_fixtures::FixChecksum(file);
    const std::string path128 = WriteFile("128.ZVP", file);
    // One byte less than the head is enough to make both variants give up, although all the fields
    // before it are intact.
    file.pop_back();
    const std::string path127 = WriteFile("127.ZVP", file);

    const CZvpHeaderImage head128(path128.c_str());
    EXPECT_TRUE(head128.IsLoaded());
    EXPECT_EQ(head128.GetFileName(), path128.c_str());
    EXPECT_EQ(head128.GetRevision(), "DAD");
    CZvpImage full128(path128.c_str());
    EXPECT_TRUE(full128.IsLoaded());
    EXPECT_EQ(full128.GetHeaderBlockLength(), 126);
    // Read, but no file of 128 bytes can be downloaded: its data would lie
    // inside the 128-byte head that goes out first.
    EXPECT_FALSE(full128.Verify());
    EXPECT_EQ(full128.Check().fault, ZvpFault::kHeaderTooShort);

    ExpectUnread(CZvpHeaderImage(path127.c_str()), "head of 127 bytes");
    const CZvpImage full127(path127.c_str());
    ExpectUnread(full127, "whole of 127 bytes");
    EXPECT_FALSE(full127.Verify());
}

TEST_F(ZvpImageTest, AMissingFileIsNotRead)
{
    ExpectUnread(CZvpHeaderImage(PathOf("missing.ZVP").c_str()), "head");
    const CZvpImage full(PathOf("missing.ZVP").c_str());
    ExpectUnread(full, "whole");
    EXPECT_FALSE(full.Verify());
}

TEST_F(ZvpImageTest, OnlyTheFullImageTestsTheChecksum)
{
    std::vector<uint8_t> file = DadFile({1, 2, 3, 4});
    // The checksum adds the data as 16-bit words, low byte first, and is stored the same way:
    // 0x0201 + 0x0403 = 0x0604, which gives the bytes 04 06.
    ASSERT_EQ(file[56], 0x04);
    ASSERT_EQ(file[57], 0x06);
    const std::string good = WriteFile("good.ZVP", file);
    // Patch16 writes the low byte first, so this value swaps the two stored bytes and leaves the
    // rest of the file as it was.
    Patch16(file, kZvpChecksumOffset, 0x0406);  // the bytes 06 04
    const std::string bad = WriteFile("bad.ZVP", file);

    EXPECT_TRUE(CZvpImage(good.c_str()).Verify());
    const CZvpHeaderImage head(bad.c_str());
    EXPECT_TRUE(head.IsLoaded());
    // The head alone passes Verify although the stored checksum is wrong. A true result from it
    // therefore says nothing about the data; that takes the full image.
    EXPECT_TRUE(head.Verify());
    const CZvpImage full(bad.c_str());
    EXPECT_TRUE(full.IsLoaded());
    EXPECT_FALSE(full.Verify());
    EXPECT_EQ(full.Check().fault, ZvpFault::kChecksumMismatch);
}

TEST_F(ZvpImageTest, AWrappingSumVerifies)
{
    // The sum is kept to 16 bits and the carry is dropped: 0xFFFF + 0x0002 = 0x10001, of which
    // 0x0001 is stored as the bytes 01 00. Adding the carry back in would give 0x0002 and fail the
    // asserts below.
    const std::vector<uint8_t> file = DadFile({0xFF, 0xFF, 0x02, 0x00});
    ASSERT_EQ(file[56], 0x01);
    ASSERT_EQ(file[57], 0x00);
    EXPECT_TRUE(CZvpImage(WriteFile("wrap.ZVP", file).c_str()).Verify());
}

TEST_F(ZvpImageTest, TextsOfZeroFilledAndBlankPaddedFieldsMatchTheEntry)
{
    // This one entry has to match all three cases, so neither blanks after the vendor nor further
    // characters after DAD in the revision may keep an image from matching.
    const CEntry entry(g_entryTable[0]);
    struct TextCase {
        const char* vendor;
        const char* revision;
        std::string expectedVendor;
        std::string expectedRevision;
    };
    const TextCase cases[] = {
        {"KELM", "DAD", "KELM", "DAD"},             // zero-filled after the text
        {"KELM    ", "DAD", "KELM    ", "DAD"},     // blank-padded: the blanks stay
        {"KELM", "DADXYZ", "KELM", "DADXYZ"},       // a revision that fills its field
    };
    for (const TextCase& c : cases) {
        // Every pass overwrites the same file, so the images are built after the write and do not
        // outlive the pass.
        const std::string path = WriteFile("texts.ZVP", MakeFile(c.vendor, "RX-318K-P", c.revision, {1, 2}, 2));
        const CZvpHeaderImage head(path.c_str());
        ASSERT_TRUE(head.IsLoaded());
        EXPECT_EQ(std::string(head.GetVendor()), c.expectedVendor);
        // The length tells padding from filling: the blank-padded vendor has 8 characters, the
        // zero-filled one ends at its first zero byte and has 4.
        EXPECT_EQ(head.GetVendor().GetLength(), int(c.expectedVendor.size()));
        EXPECT_EQ(std::string(head.GetRevision()), c.expectedRevision);
        EXPECT_TRUE(entry.MatchImage(head)) << c.vendor;
        EXPECT_TRUE(entry.MatchImage(CZvpImage(path.c_str()))) << c.vendor;
    }
}

TEST_F(ZvpImageTest, ARevisionWhoseFourthByteBecomesZeroHasThreeCharacters)
{
    std::vector<uint8_t> file = MakeFile("KELM", "RX-318K-P", "DADXYZ", {1, 2}, 2);
    // Revision characters are stored with a bias that is added on reading, modulo 256. The byte
    // written here is the one that becomes zero by that addition, so the text must end after
    // decoding, not at a zero in the raw file: DADXYZ is read as DAD.
    file[kZvpRevisionOffset + 3] = static_cast<uint8_t>(0 - kZvpRevisionBias);
    const CZvpHeaderImage head(WriteFile("short-revision.ZVP", file).c_str());
    EXPECT_EQ(head.GetRevision(), "DAD");
    EXPECT_EQ(head.GetText(kZvpVendorOffset, 8), "KELM");
}

TEST_F(ZvpImageTest, HeaderBlockOfAStandardFileIs128Bytes)
{
    const std::vector<uint8_t> file = DadFile({1, 2, 3, 4});
    CZvpImage image(WriteFile("w126.ZVP", file).c_str());
    ASSERT_TRUE(image.Verify());
    EXPECT_EQ(image.GetHeaderBlockLength(), 128);
    ASSERT_NE(image.GetHeaderBlock(), nullptr);
    // The header block is the file's own first 128 bytes, unchanged. The revision in it keeps its
    // stored form, since decoding serves the getters alone.
    EXPECT_EQ(std::vector<uint8_t>(image.GetHeaderBlock(), image.GetHeaderBlock() + 128),
              std::vector<uint8_t>(file.begin(), file.begin() + 128));
    // Block 0 follows the header block in the same buffer without a gap, so the pointers can be
    // compared directly.
    EXPECT_EQ(image.GetBlockData(0), image.GetHeaderBlock() + 128);
}

TEST_F(ZvpImageTest, BlocksOfTenBytesInFours)
{
    const std::vector<uint8_t> data = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    // Ten data bytes in blocks of four make two whole blocks, 10 / 4 = 2, and leave two bytes
    // over. The image still verifies: an incomplete last block is no fault, its bytes are counted
    // by BytesLeftOut and no block pointer is given for them.
    CZvpImage image(WriteFile("d10b4.ZVP", DadFile(data, 4)).c_str());
    ASSERT_TRUE(image.Verify());
    EXPECT_EQ(image.GetDataSize(), 10u);
    EXPECT_EQ(image.GetBlockSize(), 4u);
    const uint8_t* start = image.GetHeaderBlock() + image.GetHeaderBlockLength();
    EXPECT_EQ(image.GetBlockData(0), start);
    // Block i starts i times the block size after the header block, so block 1 is at data offset 4
    // and begins with the value 14.
    EXPECT_EQ(image.GetBlockData(1), start + 4);
    EXPECT_EQ(std::vector<uint8_t>(image.GetBlockData(1), image.GetBlockData(1) + 4),
              (std::vector<uint8_t>{14, 15, 16, 17}));
    EXPECT_EQ(image.Check().header.BlockCount(), 2u);
    EXPECT_EQ(image.Check().header.BytesLeftOut(), 2u);
    // A third block would run past the file, and a negative one before the data.
    EXPECT_EQ(image.GetBlockData(2), nullptr);
    EXPECT_EQ(image.GetBlockData(-1), nullptr);
}

TEST_F(ZvpImageTest, EveryFixtureLoadsAndVerifiesAsDescribed)
{
    for (const zvp_fixtures::Fixture& fixture : zvp_fixtures::AllFixtures()) {
        const std::string path = WriteFile(fixture.name + ".ZVP", fixture.bytes);
        // The size alone decides whether a fixture loads. Whatever else is wrong with it shows up
        // in Verify and Check.
        const bool readable = fixture.bytes.size() >= 128;
        // Comparing with FALSE turns the BOOL into a bool, so that it can be compared with
        // readable.
        EXPECT_EQ(CZvpHeaderImage(path.c_str()).IsLoaded() != FALSE, readable) << fixture.name;
        CZvpImage image(path.c_str());
        EXPECT_EQ(image.IsLoaded() != FALSE, readable) << fixture.name;
        EXPECT_EQ(image.Verify() != FALSE, fixture.fault == ZvpFault::kNone) << fixture.name;
        EXPECT_EQ(image.Check().fault, fixture.fault) << fixture.name;
        // Fixtures with a fault stop here, because the walk below divides by the block size and
        // relies on the sizes in the header.
        if (!image.Verify())
            continue;
        // What a download of a usable image sends lies inside the file.
        const uint8_t* begin = image.GetHeaderBlock();
        // One past the last byte of the file, seen from the start of the image's buffer. A block
        // may end exactly here but not beyond.
        const uint8_t* end = begin + fixture.bytes.size();
        EXPECT_LE(image.GetHeaderBlockLength(), fixture.bytes.size()) << fixture.name;
        // The division rounds down, so bytes that do not fill a block are not asked for.
        const int blocks = static_cast<int>(image.GetDataSize() / image.GetBlockSize());
        for (int i = 0; i < blocks; ++i) {
            const uint8_t* block = image.GetBlockData(i);
            // This has to be an assert: the next check does arithmetic on the pointer.
            ASSERT_NE(block, nullptr) << fixture.name << " block " << i;
            EXPECT_TRUE(block >= begin && block + image.GetBlockSize() <= end) << fixture.name << " block " << i;
        }
    }
}

TEST_F(ZvpImageTest, OneBlockAsLargeAsOneCommandCarries)
{
    // Zero data sums to 0, the checksum the head stores.
    const std::vector<uint8_t> head = DadFile({0, 0}, 2);
    // The two sizes lie on either side of the limit. The expected result is worked out from the
    // literal 0xFFFFFF, the largest 24-bit length, and not from the constant, so a changed
    // constant makes the test fail.
    for (uint32_t blockSize : {kZvpLargestBlockSize, kZvpLargestBlockSize + 1}) {
        std::vector<uint8_t> header(head.begin(), head.begin() + kZvpHeadLength);
        // Data size and block size get the same value, which makes the data exactly one block.
        zvp_fixtures::Patch32(header, kZvpDataSizeOffset, blockSize);
        zvp_fixtures::Patch32(header, kZvpBlockSizeOffset, blockSize);
        // One byte after odd data, for the checksum.
        const std::string path = WriteSizedFile("big.ZVP", header, kZvpHeadLength + uint64_t(blockSize) + 1);
        CZvpImage image(path.c_str());
        ASSERT_TRUE(image.IsLoaded()) << blockSize;
        const bool fits = blockSize <= 0xFFFFFF;
        EXPECT_EQ(image.Verify() != FALSE, fits) << blockSize;
        EXPECT_EQ(image.Check().fault, fits ? ZvpFault::kNone : ZvpFault::kBlockSizeTooLarge) << blockSize;
        // The block pointer is given for the oversized block too. It depends on whether the block
        // lies inside the file, not on Verify, so callers have to verify first.
        EXPECT_EQ(image.GetBlockData(0), image.GetHeaderBlock() + kZvpHeadLength) << blockSize;
    }
}

TEST_F(ZvpImageTest, LoadingAgainReadsAnew)
{
    // The two files differ in product, revision, data size and block size, so that any value left
    // over from the first one shows after the second load.
    const std::string first = WriteFile("first.ZVP", MakeFile("KELM", "RX-318K-P", "DAD", std::vector<uint8_t>(64, 1), 8));
    const std::string second = WriteFile("second.ZVP", MakeFile("KELM", "RX-318K-Q", "DAE", {9, 8, 7, 6}, 2));
    std::vector<uint8_t> cut = DadFile();
    cut.resize(127);
    const std::string shortFile = WriteFile("short.ZVP", cut);

    CZvpImage image(first.c_str());
    ASSERT_TRUE(image.Verify());
    ASSERT_TRUE(image.Load(second.c_str()));
    EXPECT_TRUE(image.Verify());
    EXPECT_EQ(image.GetFileName(), second.c_str());
    EXPECT_EQ(image.GetProduct(), "RX-318K-Q");
    EXPECT_EQ(image.GetRevision(), "DAE");
    EXPECT_EQ(image.GetDataSize(), 4u);
    EXPECT_EQ(image.GetBlockSize(), 2u);
    // With the new block size of 2, block 1 starts at data offset 2 and holds 7 and 6. The old
    // size of 8 would point past the four data bytes.
    const uint8_t* block = image.GetBlockData(1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 2), (std::vector<uint8_t>{7, 6})) << "from the new buffer";
    EXPECT_EQ(image.GetBlockData(2), nullptr) << "by the new file's geometry";

    // A read that fails, after one that worked, leaves nothing of the old one.
    for (const std::string& failing : {shortFile, PathOf("missing.ZVP")}) {
        // The image is filled again on every pass, because the failed load of the pass before has
        // left it empty.
        ASSERT_TRUE(image.Load(first.c_str()));
        EXPECT_FALSE(image.Load(failing.c_str())) << failing;
        ExpectUnread(image, failing);
        EXPECT_FALSE(image.Verify()) << failing;
        EXPECT_EQ(image.GetHeaderBlock(), nullptr) << failing;
        EXPECT_EQ(image.GetBlockData(0), nullptr) << failing;

        CZvpHeaderImage head(first.c_str());
        ASSERT_TRUE(head.IsLoaded());
        EXPECT_FALSE(head.Load(failing.c_str())) << failing;
        ExpectUnread(head, "head, " + failing);
    }
    CZvpHeaderImage head(first.c_str());
    // The head variant goes from one good file straight to another here, so its texts and sizes
    // must come from the second head.
    ASSERT_TRUE(head.Load(second.c_str()));
    EXPECT_EQ(head.GetProduct(), "RX-318K-Q") << "parsed again";
    EXPECT_EQ(head.GetDataSize(), 4u);
}

TEST_F(ZvpImageTest, AFileOf4GiBOrMoreIsNoFullImage)
{
    // The low 32 bits of its size alone would make it a 228-byte file.
    const std::vector<uint8_t> file = DadFile(std::vector<uint8_t>(100, 1), 4);
    // The file holds 128 + 100 = 228 real bytes and is then extended by 4 GiB, so a size cut to 32
    // bits would read 228 and look like a complete image.
    const std::string path = WriteSizedFile("huge.ZVP", file, (uint64_t(1) << 32) + file.size());
    // The head variant still loads, since the length of what follows the head does not matter to
    // it.
    const CZvpHeaderImage head(path.c_str());
    EXPECT_TRUE(head.IsLoaded());
    EXPECT_EQ(head.GetRevision(), "DAD");
    const CZvpImage full(path.c_str());
    EXPECT_FALSE(full.IsLoaded());
    EXPECT_FALSE(full.Verify());
}

TEST_F(ZvpImageTest, TheEntryListFindsTheFileOfTheSelectedDrive)
{
    // As the main dialog does: walk the names, judge each head by the entry
    // that named it, then settle on the full image.
    const std::string path = WriteFile("RX-318K-P_DAD.ZVP", DadFile());
    CEntryList list;
    // The drive has to be selected before the walk, because the names the list gives out depend on
    // it.
    list.SelectDrive(catalogue_test::Drive("KELM", "RX-318K-P", "D.AB"));
    int found = 0;
    for (CString name = list.GetFirstFileName(); !name.IsEmpty(); name = list.GetNextFileName()) {
        const std::unique_ptr<CZvpHeaderImage> head(new CZvpHeaderImage(PathOf(name.GetString()).c_str()));
        // The list may name files that are not in the folder. Those heads do not load and are
        // passed over before the match is asked for.
        if (head->IsLoaded() && list.MatchImage(*head))
            ++found;
    }
    ASSERT_EQ(found, 1);
    const std::unique_ptr<CZvpImage> full(new CZvpImage(path.c_str()));
    ASSERT_TRUE(full->Verify());
    // The walk has run to its end by now, so the choice is made from the full image itself, and
    // the usable state and the flags are read after it.
    list.SelectImage(*full);
    EXPECT_TRUE(list.IsUsable());
    EXPECT_EQ(list.GetDownloadFlag6(), 1);
    EXPECT_EQ(list.GetDownloadFlag7(), 0);
}

}  // namespace
