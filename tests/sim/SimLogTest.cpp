// The simulated machine's log as text: one line a command with how it
// ended and how long the drive took, one line a drive, and both read back.
#include "sim/SimLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/ZvpFormat.h"
#include "device/CdCommand.h"
#include "tests/sim/SimTestSupport.h"

namespace {

using namespace sim_test;

// The DAD firmware for the default drive: 8 data bytes in two blocks of 4.
std::vector<uint8_t> DadFile()
{
    std::vector<uint8_t> data(8);
    // The bytes run 3, 10, 17 and so on up to 52. All eight differ, so the two blocks cannot pass
    // for each other.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 3);
    ZvpFileFields fields;
    fields.vendor = "KELM";
    fields.product = "RX-318K-P";
    fields.revision = "DAD";
    // Eight data bytes at 4 a block give the two blocks that Download sends. A change here needs
    // new offsets and lengths there.
    fields.blockSize = 4;
    std::vector<uint8_t> file;
    CString problem;
    // EXPECT and not ASSERT, because ASSERT_TRUE returns without a value and does not compile in a
    // function that returns a vector.
    EXPECT_TRUE(BuildZvpFile(fields, data.data(), data.size(), file, problem)) << problem.GetString();
    return file;
}

// The download of file on the current drive: header, two blocks, save.
void Download(CCdCommand& command, std::vector<uint8_t>& file)
{
    // The head takes 128 bytes, so the data start at 128 and the second block at 128 + 4 = 132.
    // The file must hold at least 136 bytes, as its size is not checked here.
    command.WriteBufferMode4(file.data(), 128, 0x40);
    command.WriteBufferMode6(file.data() + 128, 4, 0, 0x40);
    command.WriteBufferMode6(file.data() + 132, 4, 1, 0x40);
    command.WriteBufferMode7(0x40);
}

// E: the default drive; F: cannot be opened.
std::vector<CSimDrive> TwoDrives()
{
    std::vector<CSimDrive> drives(2);
    drives[1].name = "F:";
    drives[1].canOpen = false;
    return drives;
}

TEST(SimLog, OneLineACommandThenOneADrive)
{
    CSimTransport machine(TwoDrives());
    CCdCommand command(&machine);
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    uint8_t answer[36] = {};
    // Selecting a drive logs no packet: the expected text starts with the INQUIRY.
    ASSERT_TRUE(command.SelectDevice(0));
    ASSERT_TRUE(machine.ExecutePacket(kDataIn, inquiry, 6, answer, 36));
    EXPECT_EQ(Outcome([&] { command.TestUnitReady(); }), kNoDiscTrayClosed);
    std::vector<uint8_t> file = DadFile();
    ASSERT_EQ(Outcome([&] { Download(command, file); }), kNoSense);
    // The result is dropped because F: cannot be opened. F: becomes the current drive all the
    // same, and the next packet is logged under its name.
    command.SelectDevice(1);
    EXPECT_FALSE(machine.ExecutePacket(kDataNone, inquiry, 6, nullptr, 0)) << "F: is not open";

    // The default drive takes no pause, hence 0.000 ms throughout. In the WRITE BUFFER lines byte
    // 2 is the block number and bytes 6 to 8 are the length, so the header's 128 shows as 00 00
    // 80. The save has put DAD in both revisions of E:, while F: still shows D.AB and no data.
    const char* expected[] = {
        "E: | INQUIRY                       | 12 00 00 00 24 00                   | in 36      | GOOD                     |        0.000 ms",
        "E: | TEST UNIT READY               | 00 00 00 00 00 00                   | none 0     | CHECK CONDITION 2/3A/01  |        0.000 ms",
        "E: | WRITE BUFFER                  | 3B 04 00 00 00 00 00 00 80 40 00 00 | out 128    | GOOD                     |        0.000 ms",
        "E: | WRITE BUFFER                  | 3B 06 00 00 00 00 00 00 04 40 00 00 | out 4      | GOOD                     |        0.000 ms",
        "E: | WRITE BUFFER                  | 3B 06 01 00 00 00 00 00 04 40 00 00 | out 4      | GOOD                     |        0.000 ms",
        "E: | WRITE BUFFER                  | 3B 07 00 00 00 00 00 00 00 40 00 00 | none 0     | GOOD                     |        0.000 ms",
        "F: | INQUIRY                       | 12 00 00 00 24 00                   | none 0     | not sent                 |        0.000 ms",
        "drive E: | revision DAD | vendor revision DAD | firmware taken 1 | data 8 bytes, checksum 0x7C60",
        "drive F: | revision D.AB | vendor revision D.AB | firmware taken 0 | data 0 bytes, checksum 0x0000",
    };
    std::string text;
    // Each line ends with a newline, the last one included.
    for (const char* line : expected)
        text += std::string(line) + "\n";
    EXPECT_EQ(FormatSimLog(machine), text);
}

TEST(SimLog, LinesReadBackAsTheyWereWritten)
{
    CSimTransport machine(TwoDrives());
    CCdCommand command(&machine);
    ASSERT_TRUE(command.SelectDevice(0));
    std::vector<uint8_t> file = DadFile();
    Download(command, file);
    EXPECT_EQ(Outcome([&] { command.TestUnitReady(); }), kNoDiscTrayClosed);
    machine.ExecutePacket(7, file.data(), 16, nullptr, 0);  // a direction pass-through refuses

    // The log holds six packets: four of the download, the failed TEST UNIT READY and the one with
    // direction 7. Successes and failures both go through the round trip.
    for (const SimPacket& packet : machine.Log()) {
        SimCommandRecord written = MakeSimCommandRecord(packet);
        // 12345 microseconds are 12.345 ms, which needs all three decimals of the time column, so
        // rounding on either side would show.
        written.microseconds = 12345;  // as a drive that pauses reports it
        SimCommandRecord read;
        ASSERT_TRUE(ParseSimCommand(FormatSimCommand(written), read)) << FormatSimCommand(written);
        EXPECT_EQ(read.device, written.device);
        EXPECT_EQ(read.name, written.name);
        EXPECT_EQ(read.cdb, written.cdb);
        EXPECT_EQ(read.direction, written.direction);
        EXPECT_EQ(read.length, written.length);
        EXPECT_EQ(read.outcome, written.outcome);
        EXPECT_EQ(read.microseconds, 12345u);
    }
    // E: has taken the firmware and F: has not, so a filled record and an empty one are both read
    // back.
    for (int i = 0; i < machine.GetMachineDriveCount(); ++i) {
        const SimDriveRecord written = MakeSimDriveRecord(machine.Drive(i));
        SimDriveRecord read;
        ASSERT_TRUE(ParseSimDrive(FormatSimDrive(written), read)) << FormatSimDrive(written);
        EXPECT_EQ(read.name, written.name);
        EXPECT_EQ(read.revision, written.revision);
        EXPECT_EQ(read.vendorRevision, written.vendorRevision);
        EXPECT_EQ(read.taken, written.taken);
        EXPECT_EQ(read.dataBytes, written.dataBytes);
        EXPECT_EQ(read.checksum, written.checksum);
    }

    SimCommandRecord someCommand;
    SimDriveRecord someDrive;
    // After the empty line, each line spoils one field: the time is missing, a packet byte has one
    // digit, the direction is unknown, the unit is not ms, the outcome is blank.
    for (const char* line : {
             "",
             "E: | INQUIRY | 12 00 | in 36 | GOOD",
             "E: | INQUIRY | 12 0 | in 36 | GOOD | 0.000 ms",
             "E: | INQUIRY | 12 00 | sideways 36 | GOOD | 0.000 ms",
             "E: | INQUIRY | 12 00 | in 36 | GOOD | 0.000 s",
             "E: | INQUIRY | 12 00 | in 36 | | 0.000 ms",
         }) {
        EXPECT_FALSE(ParseSimCommand(line, someCommand)) << line;
    }
    // After the empty line: the data field is missing, the count is not a number, the first word
    // is not "drive".
    for (const char* line : {
             "",
             "drive E: | revision DAD | vendor revision DAD | firmware taken 1",
             "drive E: | revision DAD | vendor revision DAD | firmware taken x | data 8 bytes, checksum 0x7C60",
             "disk E: | revision DAD | vendor revision DAD | firmware taken 1 | data 8 bytes, checksum 0x7C60",
         }) {
        EXPECT_FALSE(ParseSimDrive(line, someDrive)) << line;
    }
}

// A drive that answers in realistic time: every command takes its pause,
// and the save that takes the firmware its save time on top.
TEST(SimLog, TimeIsWhatTheDriveTook)
{
    CSimDrive slow;
    slow.commandMicroseconds = 2000;
    slow.saveMilliseconds = 20;
    CSimTransport machine({slow});
    CCdCommand command(&machine);
    ASSERT_TRUE(command.SelectDevice(0));
    std::vector<uint8_t> file = DadFile();
    ASSERT_EQ(Outcome([&] { Download(command, file); }), kNoSense);
    EXPECT_EQ(Outcome([&] { command.WriteBufferMode7(0x40); }), kInvalidParameterList)
        << "nothing left to save";

    const std::vector<SimPacket>& log = machine.Log();
    // Four packets from Download and the second save. ASSERT stops the test before a wrong count
    // gives the indexes below another meaning.
    ASSERT_EQ(log.size(), 5u);
    for (size_t i = 0; i < log.size(); ++i) {
        // Index 3 is the save that takes the firmware: 2000 + 20 * 1000 = 22000 microseconds.
        // Index 4 is the refused save, which owes only the command's pause. Both are lower bounds,
        // since a wait may last longer than asked.
        const uint32_t least = i == 3 ? 22000u : 2000u;
        EXPECT_GE(MakeSimCommandRecord(log[i]).microseconds, least) << "command " << i;
    }
}

}  // namespace
