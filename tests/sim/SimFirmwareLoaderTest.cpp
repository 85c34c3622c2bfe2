// The simulated drive's firmware loader: which WRITE BUFFER downloads it
// takes and which it refuses, and what it keeps.
#include "sim/SimFirmwareLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/ZvpFormat.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using namespace sim_test;

// A ZVP file for the default drive: header block of 128 bytes, then the data.
std::vector<uint8_t> MakeFile(uint32_t dataSize, uint32_t blockSize, const char* vendor = "KELM",
                              const char* product = "RX-318K-P", const char* revision = "DAD")
{
    std::vector<uint8_t> data(dataSize);
    // Neighbouring blocks get different bytes, so a comparison of the received data would notice a
    // swap: with blocks of 4 the first is 3, 10, 17, 24 and the second 31, 38, 45, 52. The pattern
    // repeats after 256 bytes.
    for (uint32_t i = 0; i < dataSize; ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 3);
    ZvpFileFields fields;
    fields.vendor = vendor;
    fields.product = product;
    fields.revision = revision;
    fields.blockSize = blockSize;
    std::vector<uint8_t> file;
    CString problem;
    // EXPECT and not ASSERT, because the fatal form returns without a value and so cannot be used
    // in a function that returns one.
    EXPECT_TRUE(BuildZvpFile(fields, data.data(), data.size(), file, problem)) << problem.GetString();
    return file;
}

// The loader wants exactly this length in the header command: 127 and 129 are both refused below.
// The data blocks start right behind it in the file.
constexpr uint32_t kHeaderBlock = 128;

// The helpers send the three steps of a download, which the loader takes in a fixed order: the
// header with mode 4, the blocks in sequence with mode 6, then the save with mode 7. Each returns
// the sense its command ended with, so a test can break one step and see where it is refused.
class FirmwareLoader : public OneDrive {
protected:
    // Sends the first length bytes of the file, so the file must be at least that long. The length
    // is a parameter so that a test can miss the right one by a byte.
    Sense Header(std::vector<uint8_t>& file, uint32_t length = kHeaderBlock)
    {
        return Outcome([&] { command.WriteBufferMode4(file.data(), length, 0x40); });
    }
    // The index picks the bytes in the file and the buffer id is what the loader is told; they are
    // separate so that they can disagree. The block must lie within the file, since the pointer is
    // computed without a check.
    Sense Block(std::vector<uint8_t>& file, uint32_t index, uint32_t blockSize, int bufferId)
    {
        uint8_t* start = file.data() + kHeaderBlock + index * blockSize;
        return Outcome([&] { command.WriteBufferMode6(start, blockSize, bufferId, 0x40); });
    }
    Sense Save() { return Outcome([&] { command.WriteBufferMode7(0x40); }); }

    // Asks the drive through INQUIRY instead of reading its fields, so the result is what a host
    // would see: four characters from byte 32, with "DAD" padded to "DAD ".
    std::string ReportedRevision(bool vendorForm)
    {
        uint8_t answer[36] = {};
        if (vendorForm)
            command.VendorInquiry(answer, sizeof answer);
        else
            command.Inquiry(answer, sizeof answer);
        return std::string(reinterpret_cast<char*>(answer + 32), 4);
    }
};

TEST_F(FirmwareLoader, TakesACompleteDownloadAndReportsTheNewRevision)
{
    std::vector<uint8_t> file = MakeFile(10, 4);  // two whole blocks; two bytes are left out
    ASSERT_EQ(Header(file), kNoSense);
    // The header alone opens the download; the blocks and the save are accepted only in this
    // state.
    EXPECT_TRUE(Drive().Loader().IsDownloading());
    ASSERT_EQ(Block(file, 0, 4, 0), kNoSense);
    ASSERT_EQ(Block(file, 1, 4, 1), kNoSense);
    ASSERT_EQ(Save(), kNoSense);

    EXPECT_FALSE(Drive().Loader().IsDownloading());
    EXPECT_EQ(Drive().Loader().GetFirmwareTaken(), 1);
    // One download changes the revision in both INQUIRY forms, although the drive keeps a separate
    // identity for each.
    EXPECT_EQ(ReportedRevision(false), "DAD ");
    EXPECT_EQ(ReportedRevision(true), "DAD ");
    EXPECT_EQ(Drive().Loader().GetReceivedHeader(),
              std::vector<uint8_t>(file.begin(), file.begin() + kHeaderBlock));
    // 10 / 4 gives two whole blocks, so 8 of the 10 data bytes are expected and the last two are
    // never sent.
    EXPECT_EQ(Drive().Loader().GetReceivedData(),
              std::vector<uint8_t>(file.begin() + kHeaderBlock, file.begin() + kHeaderBlock + 8));
}

TEST_F(FirmwareLoader, RefusesAHeaderThatAnnouncesNoWholeBlock)
{
    // 8 data bytes in blocks of 16: there would be no firmware to save.
    std::vector<uint8_t> file = MakeFile(8, 4);
    // Changes the block size in the finished header and leaves the rest as built. 8 / 16 gives 0
    // whole blocks.
    ZvpStoreLe32(file.data() + kZvpBlockSizeOffset, 16);
    EXPECT_EQ(Header(file), kInvalidParameterList);
    EXPECT_FALSE(Drive().Loader().IsDownloading());
    EXPECT_EQ(Save(), kInvalidParameterList);
    EXPECT_EQ(ReportedRevision(false), "D.AB");
}

TEST_F(FirmwareLoader, BufferIdsRunModulo256)
{
    std::vector<uint8_t> file = MakeFile(300, 1);
    ASSERT_EQ(Header(file), kNoSense);
    // The buffer id is a single byte in the packet: block 256 travels as 0 and block 299 as 43.
    // The loader must compare modulo 256, or it would refuse everything from block 256 on.
    for (uint32_t i = 0; i < 300; ++i)
        ASSERT_EQ(Block(file, i, 1, static_cast<int>(i)), kNoSense) << "block " << i;
    EXPECT_EQ(Save(), kNoSense);
    EXPECT_EQ(Drive().Loader().GetReceivedData().size(), 300u);
}

TEST_F(FirmwareLoader, RefusesHeaderBlocksThatDoNotFit)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        uint32_t length;
    };
    // Each file has 128 + 8 = 136 bytes, so the length of 129 still reads inside it. The product
    // names are tried shorter and longer than the drive's, since a comparison of the common
    // beginning would take either.
    const Case cases[] = {
        {"one byte short of W + 2", MakeFile(8, 4), kHeaderBlock - 1},
        {"one byte past W + 2", MakeFile(8, 4), kHeaderBlock + 1},
        {"too short to hold a header", MakeFile(8, 4), 64},
        {"another vendor", MakeFile(8, 4, "OTHER"), kHeaderBlock},
        {"another product", MakeFile(8, 4, "KELM", "RX-318K"), kHeaderBlock},
        {"a product that only starts like the drive's", MakeFile(8, 4, "KELM", "RX-318K-PX"),
         kHeaderBlock},
    };
    // By value, because Header takes a vector that is not const.
    for (Case c : cases) {
        EXPECT_EQ(Header(c.file, c.length), kInvalidParameterList) << c.name;
        EXPECT_FALSE(Drive().Loader().IsDownloading()) << c.name;
        EXPECT_EQ(Save(), kInvalidParameterList) << c.name << ": nothing to save";
    }
    EXPECT_EQ(ReportedRevision(false), "D.AB");
}

// A drive that takes only the revisions its list names refuses the header
// of any other, and keeps its own firmware.
TEST_F(FirmwareLoader, TakesOnlyTheRevisionsItsListNames)
{
    Drive().Loader().takenRevisions = {"DAD", "DAE"};
    // One longer than a listed revision, one shorter and one with another last letter, so the
    // match must be exact and not by prefix.
    for (const char* other : {"DAD9", "DA", "DAF"}) {
        std::vector<uint8_t> file = MakeFile(8, 4, "KELM", "RX-318K-P", other);
        EXPECT_EQ(Header(file), kInvalidParameterList) << other;
        EXPECT_FALSE(Drive().Loader().IsDownloading()) << other;
    }
    // Checked before the accepted download, which replaces the revision.
    EXPECT_EQ(ReportedRevision(false), "D.AB");
    std::vector<uint8_t> file = MakeFile(8, 4, "KELM", "RX-318K-P", "DAE");
    ASSERT_EQ(Header(file), kNoSense);
    ASSERT_EQ(Block(file, 0, 4, 0), kNoSense);
    ASSERT_EQ(Block(file, 1, 4, 1), kNoSense);
    ASSERT_EQ(Save(), kNoSense);
    EXPECT_EQ(ReportedRevision(false), "DAE ");
}

TEST_F(FirmwareLoader, RefusesBlocksOutOfOrderOrOfAnotherLengthAndEndsTheDownload)
{
    struct Case {
        const char* name;
        uint32_t index;  // which block of the file is sent second
        uint32_t length;
        int bufferId;
    };
    // The file has four blocks of 4, so block 2 exists and is refused for its place in the
    // sequence. The third case sends the right bytes under the wrong id; the last two change the
    // length alone.
    const Case cases[] = {
        {"block 2 in place of block 1", 2, 4, 2},
        {"block 0 again", 0, 4, 0},
        {"the right block with the wrong buffer id", 1, 4, 2},
        {"a shorter block", 1, 3, 1},
        {"a longer block", 1, 5, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = MakeFile(16, 4);
        // The drive is the same for all cases. The header is accepted again because the refused
        // block of the previous case ended that download.
        ASSERT_EQ(Header(file), kNoSense) << c.name;
        ASSERT_EQ(Block(file, 0, 4, 0), kNoSense) << c.name;
        // The offset uses the true block size and not c.length, so the cases with a wrong length
        // still start at the right byte.
        uint8_t* start = file.data() + kHeaderBlock + c.index * 4;
        EXPECT_EQ(Outcome([&] { command.WriteBufferMode6(start, c.length, c.bufferId, 0x40); }),
                  kInvalidParameterList)
            << c.name;
        EXPECT_FALSE(Drive().Loader().IsDownloading()) << c.name;
        // This is the block that would have been right before the error. Its refusal shows that
        // one bad block cannot be corrected by sending the good one; the host must start again
        // with the header.
        EXPECT_EQ(Block(file, 1, 4, 1), kInvalidParameterList) << c.name << ": the download ended";
    }
    EXPECT_EQ(Drive().Loader().GetFirmwareTaken(), 0);
}

TEST_F(FirmwareLoader, RefusesBlocksAndSaveWithoutAStartedDownload)
{
    std::vector<uint8_t> file = MakeFile(8, 4);
    // The correct first block of a matching file, so the lack of a header is the sole reason for
    // the refusal.
    EXPECT_EQ(Block(file, 0, 4, 0), kInvalidParameterList);
    EXPECT_EQ(Save(), kInvalidParameterList);
    EXPECT_EQ(ReportedRevision(true), "D.AB");
}

TEST_F(FirmwareLoader, RefusesToSaveAnIncompleteDownload)
{
    std::vector<uint8_t> file = MakeFile(12, 4);
    ASSERT_EQ(Header(file), kNoSense);
    ASSERT_EQ(Block(file, 0, 4, 0), kNoSense);
    ASSERT_EQ(Block(file, 1, 4, 1), kNoSense);
    // 12 / 4 gives three blocks and two were sent. The save compares what arrived with what the
    // header announced, so the old revision stays.
    EXPECT_EQ(Save(), kInvalidParameterList);
    EXPECT_EQ(ReportedRevision(false), "D.AB");
    EXPECT_EQ(Drive().Loader().GetFirmwareTaken(), 0);

    // A new download starts over from its header.
    ASSERT_EQ(Header(file), kNoSense);
    // All three blocks are sent again from index 0; the two received earlier do not count towards
    // the new download.
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_EQ(Block(file, i, 4, static_cast<int>(i)), kNoSense);
    EXPECT_EQ(Save(), kNoSense);
    EXPECT_EQ(ReportedRevision(false), "DAD ");
}

TEST_F(FirmwareLoader, RefusesPacketsItCannotUnderstand)
{
    std::vector<uint8_t> file = MakeFile(8, 4);
    // The parameter list length differs from the data that travels.
    EXPECT_FALSE(Send({0x3B, 0x04, 0, 0, 0, 0, 0, 0, 0x7F, 0x40, 0, 0}, kDataOut, file.data(), 128));
    // Byte 8 announces 0x7F, 127 bytes, while 128 travel. An inconsistent packet ends with an
    // invalid field, whereas unacceptable contents or a wrong order end with an invalid parameter
    // list.
    EXPECT_EQ(SenseOf(transport.GetCommandError()), kInvalidField);
    // A mode the loader does not know.
    EXPECT_FALSE(Send({0x3B, 0x05, 0, 0, 0, 0, 0, 0, 0x80, 0x40, 0, 0}, kDataOut, file.data(), 128));
    // The length 0x80 now agrees with the 128 bytes sent, so the mode in byte 1 is what is
    // refused.
    EXPECT_EQ(SenseOf(transport.GetCommandError()), kInvalidField);
    // Mode 7 carries no data.
    ASSERT_EQ(Header(file), kNoSense);
    // Both blocks are delivered first, so that the save would succeed if it did not bring 4 bytes
    // of data with it.
    ASSERT_EQ(Block(file, 0, 4, 0), kNoSense);
    ASSERT_EQ(Block(file, 1, 4, 1), kNoSense);
    EXPECT_FALSE(Send({0x3B, 0x07, 0, 0, 0, 0, 0, 0, 4, 0x40, 0, 0}, kDataOut, file.data(), 4));
    EXPECT_EQ(SenseOf(transport.GetCommandError()), kInvalidParameterList);
    EXPECT_EQ(Drive().Loader().GetFirmwareTaken(), 0);
}

TEST_F(FirmwareLoader, CanForgetTheBytesItReceived)
{
    // Must be set before the header is sent, since it decides what is kept of the download.
    Drive().Loader().keepReceivedBytes = false;
    std::vector<uint8_t> file = MakeFile(8, 4);
    ASSERT_EQ(Header(file), kNoSense);
    ASSERT_EQ(Block(file, 0, 4, 0), kNoSense);
    ASSERT_EQ(Block(file, 1, 4, 1), kNoSense);
    // Completeness is judged without the stored bytes: the save succeeds and the revision changes,
    // while both getters return nothing.
    EXPECT_EQ(Save(), kNoSense);
    EXPECT_TRUE(Drive().Loader().GetReceivedHeader().empty());
    EXPECT_TRUE(Drive().Loader().GetReceivedData().empty());
    EXPECT_EQ(ReportedRevision(false), "DAD ");
}

}  // namespace
