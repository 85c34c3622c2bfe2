// The drive scan against simulated drives: which drives are kept, in which
// order, with which records and display names.
#include "catalogue/DriveScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimTransport.h"

namespace {

// The simulator's defaults already match the program's table: vendor KELM, product RX-318K-P,
// revision D.AB and unit 0 in both identities. A drive that only gets a name is therefore a
// supported one, and each test changes just the field it is about.
CSimDrive NamedDrive(const char* name)
{
    CSimDrive drive;
    drive.name = name;
    return drive;
}

// Makes the drive refuse one command with sense 05/24/00, the SCSI code for an illegal request
// with an invalid field in the packet. Occurrences count from 1 per opcode, so for 0x12 the first
// is the vendor form and the second the standard one.
SimFault Refusal(uint8_t opcode, int occurrence)
{
    SimFault fault;
    fault.opcode = opcode;
    fault.occurrence = occurrence;
    fault.sense = {0x05, 0x24, 0x00};
    return fault;
}

std::vector<std::string> Names(const std::vector<CDriveInfo>& drives)
{
    std::vector<std::string> names;
    for (const CDriveInfo& d : drives)
        names.push_back(d.GetDisplayName().GetString());
    return names;
}

// The entry list and the drive vector outlive a single scan, so a test can scan twice and see what
// the second run does with the results of the first. Each test still gets its own fresh pair.
class DriveScan : public testing::Test {
protected:
    // The command object lives for one scan only, while the transport stays with the test, which
    // reads its log afterwards. The result is 1 when at least one drive was kept and 0 when none
    // was; it is not a count.
    int Scan(CSimTransport& transport)
    {
        CCdCommand command(&transport);
        return ScanDrives(command, entries, drives);
    }

    CEntryList entries;
    std::vector<CDriveInfo> drives;
};

TEST_F(DriveScan, KeepsSupportedDrivesInListOrderWithTheirIndexes)
{
    CSimDrive other = NamedDrive("F:");
    other.vendorIdentity = {"OTHER", "CD-ROM", "1.00"};
    other.standardIdentity = other.vendorIdentity;
    CSimDrive older = NamedDrive("H:");
    older.vendorIdentity.revision = "0.9A";
    older.standardIdentity.revision = "0.9A";
    // The unit number is what the display name shows in brackets, hence the [1] in the last
    // expected name.
    older.lun = 1;
    // The unsupported drive sits at position 1, so from there on a drive's device index differs
    // from its place in the result: the kept drives have indexes 0, 2 and 3.
    CSimTransport transport({NamedDrive("E:"), other, NamedDrive("G:"), older});

    EXPECT_EQ(Scan(transport), 1);
    // Vendor and product keep their blank padding to 8 and 16 characters, and one more blank
    // follows each. KELM is thus followed by five blanks and RX-318K-P by eight.
    EXPECT_EQ(Names(drives), (std::vector<std::string>{
                                 "E: KELM     RX-318K-P        D.AB[0]",
                                 "G: KELM     RX-318K-P        D.AB[0]",
                                 "H: KELM     RX-318K-P        0.9A[1]",
                             }));
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].GetDeviceIndex(), 0);
    EXPECT_EQ(drives[1].GetDeviceIndex(), 2);
    EXPECT_EQ(drives[2].GetDeviceIndex(), 3);
}

TEST_F(DriveScan, SendsTheThreeCommandsToEachDrive)
{
    CSimTransport transport({NamedDrive("E:")});
    ASSERT_EQ(Scan(transport), 1);
    const std::vector<SimPacket>& log = transport.Log();
    // Two INQUIRY commands and one GET CONFIGURATION, with nothing sent in between or after.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].Opcode(), 0x12);
    EXPECT_EQ(log[0].packet[5], 0x80) << "the vendor form first";
    EXPECT_EQ(log[0].length, 36u);
    EXPECT_EQ(log[1].Opcode(), 0x12);
    EXPECT_EQ(log[1].packet[5], 0x00);
    EXPECT_EQ(log[1].length, 36u);
    EXPECT_EQ(log[2].Opcode(), 0x46);
    // Request type 2 asks for a single feature, and byte 3 is the low byte of its number, 0x0003,
    // Removable Medium. The answer then is an 8-byte header and that one descriptor, which makes
    // the 16 bytes checked below.
    EXPECT_EQ(log[2].packet[1], 0x02);
    EXPECT_EQ(log[2].packet[3], 0x03);
    EXPECT_EQ(log[2].length, 16u);
    // Since the second reply lands where the first one was, a short standard answer must not show
    // leftovers of the vendor answer. InquiryAnswersCutShortAtEveryLength checks the texts for
    // that.
    EXPECT_EQ(log[0].buffer, log[1].buffer) << "one reply buffer";
}

TEST_F(DriveScan, MatchesTheVendorIdentityAndShowsTheStandardOne)
{
    // The two drives mirror each other: the first matches the table only by its vendor identity,
    // the second only by its standard one. Just the first may be kept.
    CSimDrive renamed = NamedDrive("E:");
    renamed.standardIdentity = {"ACME", "SUPERDRIVE 52X", "1.0"};
    CSimDrive impostor = NamedDrive("F:");
    impostor.vendorIdentity = {"ACME", "SUPERDRIVE 52X", "1.0"};  // its standard identity matches
    CSimTransport transport({renamed, impostor});

    ASSERT_EQ(Scan(transport), 1);
    ASSERT_EQ(drives.size(), 1u);
    // The shown name is built from the standard texts, while GetVendor and GetRevision return
    // those of the vendor form. The revision 1.0 is padded to four characters, which puts the
    // blank before the bracket.
    EXPECT_EQ(drives[0].GetDisplayName(), "E: ACME     SUPERDRIVE 52X   1.0 [0]");
    EXPECT_EQ(drives[0].GetVendor(), "KELM    ");
    EXPECT_EQ(drives[0].GetRevision(), "D.AB");
    EXPECT_EQ(drives[0].GetStdProduct(), "SUPERDRIVE 52X  ");
    EXPECT_EQ(drives[0].GetStdRevision(), "1.0 ");
}

TEST_F(DriveScan, LeavesOutDrivesThatCannotBeOpenedOrIdentified)
{
    CSimDrive closed = NamedDrive("E:");
    closed.canOpen = false;
    CSimDrive noVendorInquiry = NamedDrive("F:");
    noVendorInquiry.AddFault(Refusal(0x12, 1));  // the vendor form comes first
    CSimDrive noStandardInquiry = NamedDrive("G:");
    noStandardInquiry.AddFault(Refusal(0x12, 2));
    // The order fixes the device indexes used below: 0 is the drive that does not open, 1 the one
    // that refuses its first INQUIRY, 2 the one that refuses its second, and 3 the good one.
    CSimTransport transport({closed, noVendorInquiry, noStandardInquiry, NamedDrive("H:")});

    ASSERT_EQ(Scan(transport), 1);
    EXPECT_EQ(Names(drives), std::vector<std::string>{"H: KELM     RX-318K-P        D.AB[0]"});
    for (const SimPacket& p : transport.Log())
        EXPECT_NE(p.deviceIndex, 0) << "nothing goes to a drive that did not open";
    EXPECT_EQ(transport.Drive(1).GetCommandCount(0x46), 0) << "identification ends at the refusal";
}

TEST_F(DriveScan, ReadsTheLoadingMechanism)
{
    struct Case {
        const char* name;
        bool refused;
        bool ignoresRequestType;
        // The first flag stands for a disc being present, the second for the tray being open.
        SimMedium medium;
        // The mechanism is held in the top three bits of this byte: 0x20 >> 5 is 1, 0x49 >> 5 is 2
        // and 0xA0 >> 5 is 5. The lower bits, set in 0x49, must not affect the result.
        uint8_t byte12;
        int mechanism;
    };
    // A result of 1 also stands for "not known", as the refused command shows. The cases that
    // ignore the request type keep byte 12 at 0x00, so taking that byte for a mechanism would give
    // 0 and fail.
    const Case cases[] = {
        {"GET CONFIGURATION refused", true, false, {false, false}, 0x00, 1},
        {"tray", false, false, {false, false}, 0x20, 1},
        {"caddy or slot", false, false, {false, false}, 0x00, 0},
        {"pop-up with Eject and Lock", false, false, {false, false}, 0x49, 2},
        {"changer", false, false, {false, false}, 0xA0, 5},
        // Its answer starts with the profile list: byte 12 is no mechanism.
        {"ignores RT, caddy, tray closed", false, true, {false, false}, 0x00, 1},
        {"ignores RT, caddy, tray open", false, true, {false, true}, 0x00, 1},
        {"ignores RT, caddy, disc on the open tray", false, true, {true, true}, 0x00, 1},
        {"ignores RT, caddy, disc loaded", false, true, {true, false}, 0x00, 1},
    };
    for (const Case& c : cases) {
        CSimDrive drive = NamedDrive("E:");
        drive.getConfigurationRefused = c.refused;
        drive.ignoresRequestType = c.ignoresRequestType;
        drive.SetMedium(c.medium);
        drive.removableMediumByte = c.byte12;
        CSimTransport transport({drive});
        // A refused or unsuitable configuration answer does not cost the drive its place in the
        // list; only the mechanism falls back to 1.
        ASSERT_EQ(Scan(transport), 1) << c.name;
        EXPECT_EQ(drives.at(0).GetLoadingMechanism(), c.mechanism) << c.name;
    }
}

// Answers cut short at every length: only the bytes that arrived are read,
// though the header says more follow.
TEST_F(DriveScan, ConfigurationAnswerCutShortAtEveryLength)
{
    struct Case {
        uint32_t arrived;  // of the 16 bytes the header announces
        int popUp;         // byte 12 = 0x49 when it arrives
        int caddy;         // byte 12 = 0x00 when it arrives
    };
    // Byte 12 is the thirteenth byte, so the result changes between 12 and 13 bytes. Up to 12 it
    // is the fallback 1, whatever the drive would have sent.
    const Case cases[] = {
        {0, 1, 1},  {1, 1, 1},  {2, 1, 1},  {3, 1, 1},  {4, 1, 1},  {5, 1, 1},
        {6, 1, 1},  {7, 1, 1},  {8, 1, 1},  {9, 1, 1},  {10, 1, 1}, {11, 1, 1},
        {12, 1, 1},  // 12 of 16: the mechanism byte never came, so a tray
        {13, 2, 0}, {14, 2, 0}, {15, 2, 0}, {16, 2, 0},
    };
    for (const Case& c : cases) {
        // Neither value decodes to the fallback: 0x49 gives 2 and 0x00 gives 0. A result of 1
        // therefore shows that the byte was left unread.
        for (const uint8_t byte12 : {uint8_t(0x49), uint8_t(0x00)}) {
            CSimDrive drive = NamedDrive("E:");
            drive.removableMediumByte = byte12;
            drive.AddFault(CutEvery(0x46, c.arrived));
            CSimTransport transport({drive});
            ASSERT_EQ(Scan(transport), 1) << c.arrived;
            // The configuration request is the last command of a scan, so the last log record
            // shows that the cut really took effect at the intended length.
            EXPECT_EQ(transport.Log().back().transferred, c.arrived);
            EXPECT_EQ(drives.at(0).GetLoadingMechanism(), byte12 == 0x49 ? c.popUp : c.caddy)
                << c.arrived << " bytes, byte 12 " << int(byte12);
        }
    }
}

TEST_F(DriveScan, InquiryAnswersCutShortAtEveryLength)
{
    // The identity is matched only when its revision arrived whole.
    for (uint32_t arrived = 0; arrived <= 36; ++arrived) {
        // The revision occupies bytes 32 to 35. With 35 bytes it is only D.A, and the pattern D.A?
        // still wants a fourth character, so nothing short of 36 bytes matches.
        CSimDrive drive = NamedDrive("E:");
        drive.AddFault(CutEvery(0x12, arrived));  // both INQUIRY forms
        CSimTransport transport({drive});
        EXPECT_EQ(Scan(transport), arrived == 36 ? 1 : 0) << arrived;
    }

    // The standard answer gives only the texts shown; they end where it ends.
    struct Case {
        uint32_t arrived;
        const char* name;
    };
    // The texts start at bytes 8, 16 and 32. With 17 bytes the vendor is complete and the product
    // is the single letter R; each is followed by its separating blank, and the empty revision
    // leaves the bracket right after the second one.
    const Case cases[] = {
        {0, "E:   [0]"},
        {8, "E:   [0]"},
        {9, "E: K  [0]"},
        {12, "E: KELM  [0]"},
        {16, "E: KELM      [0]"},
        {17, "E: KELM     R [0]"},
        {25, "E: KELM     RX-318K-P [0]"},
        {32, "E: KELM     RX-318K-P        [0]"},
        {33, "E: KELM     RX-318K-P        D[0]"},
        {35, "E: KELM     RX-318K-P        D.A[0]"},
        {36, "E: KELM     RX-318K-P        D.AB[0]"},
    };
    for (const Case& c : cases) {
        CSimDrive drive = NamedDrive("E:");
        SimFault cut = CutEvery(0x12, c.arrived);
        // The vendor answer stays whole, so the drive is matched and kept even when no byte of the
        // standard answer arrives.
        cut.occurrence = 2;  // the second INQUIRY, the standard one
        drive.AddFault(cut);
        CSimTransport transport({drive});
        ASSERT_EQ(Scan(transport), 1) << c.arrived;
        EXPECT_EQ(Names(drives), std::vector<std::string>{c.name}) << c.arrived;
    }
}

// Calls the decoding function directly with handmade answers, which allows headers and lengths the
// simulated drive would not produce.
TEST(LoadingMechanism, OnlyFromARemovableMediumDescriptorInsideTheAnswer)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> answer;
        size_t length;  // the bytes the scan may look at
        int mechanism;
    };
    // The first four bytes give the length of what follows them: 12, so the answer ends at 4 + 12
    // = 16. Bytes 8 and 9 hold feature number 0x0003, byte 11 its 4 bytes of data, and byte 12 the
    // mechanism.
    const std::vector<uint8_t> popUp = {0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00,
                                        0x00, 0x03, 0x03, 0x04, 0x49, 0x00, 0x00, 0x00};
    // Changes one byte in a copy of the good answer, so a differing result can only come from that
    // byte.
    const auto with = [&popUp](size_t offset, uint8_t value) {
        std::vector<uint8_t> answer = popUp;
        answer[offset] = value;
        return answer;
    };
    // Byte 12 counts only if both the announced and the received length cover it. A data length of
    // 8 ends the answer at 12 bytes, one of 9 at 13. With 0xFFFFFFFF, adding 4 in 32 bits would
    // wrap to 3 and hide the byte, so the expected 5 demands a wider sum or another form of
    // comparison.
    const Case cases[] = {
        {"Removable Medium, pop-up", popUp, 16, 2},
        {"Removable Medium, caddy or slot", with(12, 0x00), 16, 0},
        {"profile list first", {0x00, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00, 0x08,
                                0x00, 0x00, 0x03, 0x08, 0x00, 0x10, 0x00, 0x00}, 16, 1},
        {"another feature", with(8, 0x01), 16, 1},
        {"data length ends before byte 12", with(3, 0x08), 16, 1},
        {"data length just reaches byte 12", with(3, 0x09), 16, 2},
        {"data length 0", with(3, 0x00), 16, 1},
        {"data length beyond 32 bits' worth of bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                                       0x00, 0x03, 0x03, 0x04, 0xA0, 0x00, 0x00, 0x00}, 16, 5},
        {"transfer ends before byte 12", popUp, 12, 1},
        {"transfer just reaches byte 12", popUp, 13, 2},
        {"transfer ends in the header", popUp, 3, 1},
    };
    for (const Case& c : cases) {
        // The copy holds exactly the bytes that count as received, so the rest of the prepared
        // answer is not there to be read by mistake.
        const std::vector<uint8_t> answer(c.answer.begin(), c.answer.begin() + c.length);
        EXPECT_EQ(ReadLoadingMechanism(answer.data(), answer.size()), c.mechanism) << c.name;
    }
    // A null answer gives the fallback even when the length claims 16 bytes.
    EXPECT_EQ(ReadLoadingMechanism(nullptr, 16), 1);
}

TEST_F(DriveScan, KeepsTheAnswersAsTheyCame)
{
    CSimDrive drive = NamedDrive("E:");
    // The longer product still matches, because the table's text need only be its beginning. It
    // also makes the two stored answers distinguishable.
    drive.vendorIdentity.product = "RX-318K-P OEM";
    CSimTransport transport({drive});
    ASSERT_EQ(Scan(transport), 1);
    const CInquiryInfo& standard = drives[0].GetInquiry();
    EXPECT_EQ(standard.m_data[0], 0x05);
    // The 28 bytes from offset 8 are the three fields in a row, 8 + 16 + 4, with their padding and
    // no separators.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(standard.m_data + 8), 28),
              "KELM    RX-318K-P       D.AB");
    // Only 36 bytes are requested, so the remainder of the larger record has to be zero and not
    // whatever memory held before.
    for (size_t i = 36; i < CInquiryInfo::kDataLength; ++i)
        ASSERT_EQ(standard.m_data[i], 0) << "byte " << i;
    EXPECT_EQ(drives[0].GetVendorInquiry().GetProduct(), "RX-318K-P OEM   ");
}

TEST_F(DriveScan, RescanStartsAfresh)
{
    CSimTransport transport({NamedDrive("E:"), NamedDrive("F:")});
    ASSERT_EQ(Scan(transport), 1);
    ASSERT_EQ(drives.size(), 2u);

    // The vector still holds two drives at this point; a scan that finds nothing has to empty it
    // as well as return 0.
    transport.DetachAllDrives();
    EXPECT_EQ(Scan(transport), 0);
    EXPECT_TRUE(drives.empty());

    CSimDrive unsupported = NamedDrive("G:");
    // Only the vendor identity changes. The standard one still reads D.AB, which must not be
    // enough to keep the drive.
    unsupported.vendorIdentity.revision = "1.00";
    transport.AttachDrive(unsupported);
    EXPECT_EQ(Scan(transport), 0);
    EXPECT_TRUE(drives.empty());
}

TEST_F(DriveScan, AfterASelectionStillConsultsEveryEntry)
{
    // After "Back" the dialog scans again; a drive of the other firmware
    // family must not vanish because the last selection narrowed the list.
    CSimDrive older = NamedDrive("F:");
    older.vendorIdentity.revision = "0.9A";
    CSimTransport transport({NamedDrive("E:"), older});
    ASSERT_EQ(Scan(transport), 1);
    ASSERT_EQ(drives.size(), 2u);
    // Narrows the candidates to the D.A? entry. The next scan can keep the 0.9A drive only by
    // asking all entries and not the remaining candidates.
    entries.SelectDrive(drives[0]);

    ASSERT_EQ(Scan(transport), 1);
    EXPECT_EQ(drives.size(), 2u);
}

}  // namespace
