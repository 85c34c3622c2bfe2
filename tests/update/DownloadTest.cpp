// The download: WRITE BUFFER mode 4 with the header block, mode 6 once per
// whole data block straight from the image, mode 7 to save, with their
// time-outs and the control byte made of the entry's two flags.
#include <gtest/gtest.h>

#include <vector>

#include "tests/update/UpdateTestSupport.h"
#include "update/Updater.h"
#include "update/WriteBufferProcedure.h"

namespace {

using namespace update_test;

struct DownloadCase {
    const char* name;
    uint32_t dataSize;
    uint32_t blockSize;
    int flag6;
    int flag7;
    // The data size divided by the block size, remainder dropped: 321 bytes in blocks of 64 give
    // 5, and the last byte is not sent.
    uint32_t blocks;   // mode 6 commands expected
    uint8_t control;   // packet byte 9 of every WRITE BUFFER
};

const DownloadCase kDownloads[] = {
    {"five blocks", 5 * 64, 64, 1, 0, 5, 0x40},
    {"five blocks and one byte more", 5 * 64 + 1, 64, 1, 0, 5, 0x40},
    {"300 blocks", 300 * 4, 4, 1, 0, 300, 0x40},
    {"exactly one block", 64, 64, 1, 0, 1, 0x40},
    {"both flags", 8 * 16, 16, 1, 1, 8, 0xC0},
    {"no flag", 8 * 16, 16, 0, 0, 8, 0x00},
    {"flag 7 alone", 8 * 16, 16, 0, 1, 8, 0x80},
};

class Download : public UpdateTest {};

TEST_F(Download, SendsHeaderEveryWholeBlockAndSave)
{
    for (const DownloadCase& c : kDownloads) {
        CaseMachine one({CSimDrive()});
        CSimTransport& machine = one.transport;
        CZvpImage* image = Image(zvp_fixtures::DadFile(zvp_fixtures::Counting(c.dataSize), c.blockSize));
        ASSERT_TRUE(image->Verify()) << c.name;

        CUpdater updater(1);
        updater.SetDrive(Record());
        updater.SetImage(image);
        updater.SetDownloadFlag6(c.flag6);
        updater.SetDownloadFlag7(c.flag7);
        // The value differs from the 10 expected on the header block, so that time-out can only
        // come from Update itself.
        machine.SetTimeout(30);  // whatever was in force before
        ASSERT_TRUE(updater.Update()) << c.name;

        const std::vector<SimPacket>& log = machine.Log();
        // The header block and the save frame the data, so five blocks make seven commands. The
        // loop below indexes the log by the expected count, so a wrong size must end the test
        // here.
        ASSERT_EQ(log.size(), c.blocks + 2) << c.name;
        const SimPacket& header = log.front();
        EXPECT_EQ(header.packet[1], 0x04) << c.name;
        EXPECT_EQ(header.buffer, image->GetHeaderBlock()) << c.name;
        // The header length field, 126, plus two bytes, which is also the offset where the data
        // starts.
        EXPECT_EQ(header.length, 128u) << c.name;
        EXPECT_EQ(header.timeout, 10) << c.name;
        for (uint32_t i = 0; i < c.blocks; ++i) {
            const SimPacket& block = log[1 + i];
            ASSERT_EQ(block.packet[1], 0x06) << c.name << " block " << i;
            // The buffer ID is a single byte, so in the row of 300 blocks the command for block
            // 256 carries 0 again.
            EXPECT_EQ(block.packet[2], static_cast<uint8_t>(i)) << c.name << " block " << i;
            EXPECT_EQ(block.buffer, image->GetBlockData(static_cast<int>(i))) << c.name << " block " << i;
            // Addresses are compared, not contents, so a block sent from a copy would fail even
            // with the right bytes. The blocks lie back to back after the header block: block 2 of
            // 64 bytes starts at 128 + 2 * 64 = 256.
            EXPECT_EQ(block.buffer, image->GetHeaderBlock() + 128 + i * c.blockSize);
            EXPECT_EQ(block.length, c.blockSize) << c.name;
            EXPECT_EQ(block.timeout, 10) << c.name;
        }
        const SimPacket& save = log.back();
        EXPECT_EQ(save.packet[1], 0x07) << c.name;
        EXPECT_EQ(save.direction, kDataNone) << c.name;
        // The save alone gets the long time-out; the check after it makes sure that later commands
        // do not inherit the 90.
        EXPECT_EQ(save.timeout, 90) << c.name;
        EXPECT_EQ(machine.GetTimeout(), 10) << c.name << ": back to 10 after the save";
        for (const SimPacket& p : log) {
            EXPECT_EQ(p.Opcode(), kWriteBuffer) << c.name;
            EXPECT_EQ(p.packet[9], c.control) << c.name;
        }
        EXPECT_EQ(machine.Drive(0).Loader().GetFirmwareTaken(), 1) << c.name;
    }
}

TEST_F(Download, BufferIdsWrapAfter255)
{
    CZvpImage* image = Image(zvp_fixtures::DadFile(zvp_fixtures::Counting(300 * 2), 2));
    CUpdater updater(1);
    updater.SetDrive(Record());
    updater.SetImage(image);
    ASSERT_TRUE(updater.Update());
    const std::vector<SimPacket>& log = transport.Log();
    ASSERT_EQ(log.size(), 302u);
    // The header is entry 0, so block i is entry 1 + i. Block 255 has the last distinct ID, 256
    // starts again at 0, and 299 gets 299 - 256 = 43.
    EXPECT_EQ(log[1 + 255].packet[2], 255);
    EXPECT_EQ(log[1 + 256].packet[2], 0);
    EXPECT_EQ(log[1 + 299].packet[2], 43);
}

TEST_F(Download, SendsNothingForAnImageItsCheckRefuses)
{
    // The caller may hand over an image it never verified.
    struct Case {
        const char* name;
        uint32_t dataSize;
        uint32_t blockSize;
        bool breakChecksum;
        uint16_t headerLength;
    };
    // Most rows sit just past a limit: a block of 17 bytes for 16 of data, 0x1000000 as the first
    // size that needs more than 24 bits, and a header length of 125, whose block of 127 bytes is
    // one short of 128. In the 2^31 row the block is also larger than the data, but a 32-bit sum
    // of the two would wrap.
    const Case cases[] = {
        {"data size 0", 0, 4, false, 126},
        {"block size 0", 16, 0, false, 126},
        {"data size 2^31 in blocks of 2^32 - 1", 0x80000000u, 0xFFFFFFFFu, false, 126},
        {"wrong checksum", 16, 4, true, 126},
        {"data smaller than one block", 16, 17, false, 126},
        {"block size past 24 bits", 0x1000000, 0x1000000, false, 126},
        {"header block shorter than the head", 16, 4, false, 125},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = zvp_fixtures::DadFile(zvp_fixtures::Counting(16), 4);
        zvp_fixtures::Patch16(file, kZvpHeaderLengthOffset, c.headerLength);
        zvp_fixtures::Patch32(file, kZvpDataSizeOffset, c.dataSize);
        zvp_fixtures::Patch32(file, kZvpBlockSizeOffset, c.blockSize);
        if (c.breakChecksum)
            file[kZvpChecksumOffset] ^= 0x01;
        CUpdater updater(1);
        updater.SetDrive(Record());
        updater.SetImage(Image(file));
        // The rows share the fixture's transport, so the log is emptied to keep one row's commands
        // from being charged to the next.
        transport.ClearLog();
        EXPECT_FALSE(updater.Update()) << c.name << ": nothing sent is no success";
        EXPECT_TRUE(transport.Log().empty()) << c.name;
    }
}

TEST_F(Download, WithoutAnImageFailsAndSendsNothing)
{
    CUpdater updater(1);
    updater.SetDrive(Record());
    transport.ClearLog();
    EXPECT_FALSE(updater.Update());
    EXPECT_TRUE(transport.Log().empty());
}

TEST_F(Download, MakeControlByteShiftsTheFlagsIntoBits7And6)
{
    struct Case {
        int flag6, flag7;
        uint8_t control;
    };
    // The flags are shifted as numbers, not as truth values: 3 << 6 is 0xC0 and sets bit 7 as
    // well, while 4 << 6 is 0x100 and leaves nothing in the byte.
    const Case cases[] = {{1, 0, 0x40}, {0, 1, 0x80}, {1, 1, 0xC0}, {0, 0, 0x00}, {3, 0, 0xC0}, {4, 0, 0x00}};
    for (const Case& c : cases) {
        CWriteBufferProcedure procedure;
        procedure.SetDownloadFlag6(c.flag6);
        procedure.SetDownloadFlag7(c.flag7);
        procedure.MakeControlByte();
        EXPECT_EQ(procedure.GetControl(), c.control) << c.flag6 << " " << c.flag7;
    }
}

// The whole way: a file made by the make code, loaded and verified as the
// main dialog does, downloaded to an RX-318K-P at revision D.AB.
TEST_F(Download, DriveTakesAFileMadeForIt)
{
    // 4196 bytes in blocks of 512 are eight whole blocks, 4096 bytes, and a rest of 100.
    const std::vector<uint8_t> data = zvp_fixtures::Counting(4096 + 100);
    const std::vector<uint8_t> file = zvp_fixtures::DadFile(data, 512);
    CZvpImage* image = Image(file, "RX-318K-P_DAD.ZVP");
    ASSERT_TRUE(image->IsLoaded());
    ASSERT_TRUE(image->Verify());

    CUpdater updater(1);
    ASSERT_TRUE(updater.SetDrive(Record()));
    updater.SetImage(image);
    updater.SetDownloadFlag6(1);
    updater.SetDownloadFlag7(0);
    // CheckReady comes before Update because it makes sure the drive is empty and closed and locks
    // it for the download.
    ASSERT_TRUE(updater.CheckReady());
    ASSERT_TRUE(updater.Update());
    EXPECT_TRUE(updater.Finish());

    const CSimFirmwareLoader& loader = Drive().Loader();
    EXPECT_EQ(loader.GetFirmwareTaken(), 1);
    EXPECT_EQ(loader.GetReceivedHeader(), std::vector<uint8_t>(file.begin(), file.begin() + 128));
    EXPECT_EQ(loader.GetReceivedData(), std::vector<uint8_t>(data.begin(), data.begin() + 4096))
        << "eight whole blocks; the last 100 bytes stay behind";

    // Bytes 32 to 35 of an INQUIRY answer are the revision, so 36 bytes just reach its end. Both
    // inquiries must report the new one, which shows that the drive now runs the firmware it was
    // sent.
    uint8_t answer[36];
    command.Inquiry(answer, sizeof answer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer + 32), 4), "DAD ");
    command.VendorInquiry(answer, sizeof answer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer + 32), 4), "DAD ");
}

}  // namespace
