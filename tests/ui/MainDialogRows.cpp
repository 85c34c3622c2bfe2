#include "tests/ui/MainDialogRows.h"

#include "catalogue/ZvpFormat.h"
#include "device/OperationCodes.h"
#include "framework/MessageBoxType.h"
#include "tests/catalogue/ZvpFixtures.h"

namespace ui_test {

namespace {

using zvp_fixtures::DadFile;
using zvp_fixtures::MakeFile;

const char* const kDad = "RX-318K-P_DAD.ZVP";
const char* const kFailed = "box 110(\"\") ok error -> 1";

// The DAD file with a checksum that does not fit its data.
std::vector<uint8_t> BrokenDadFile()
{
    std::vector<uint8_t> file = DadFile();
    file[kZvpChecksumOffset] ^= 0xFF;
    return file;
}

// What the dialog shows when it lists E: alone and selects it: the list,
// the selection, Update disabled, and then the selection's outcome.
Events SelectedE(Events outcome)
{
    Events events = {kDriveE, "select 0", "update off"};
    events.insert(events.end(), outcome.begin(), outcome.end());
    return events;
}

// The user confirms, sees the boxes given, declines the removal box and
// acknowledges the stop.
Events Stopped(Events boxes)
{
    Events events = {kConfirmYes};
    events.insert(events.end(), boxes.begin(), boxes.end());
    events.push_back(kRemoveNo);
    events.push_back(kStopped);
    return events;
}

// The box of a refused readiness test.
std::string SenseBox(const std::string& value)
{
    return "box \"C.C. : " + value + "\\r\\n\" ok error -> 1";
}

std::string Opcode(uint8_t opcode)
{
    const char* const digits = "0123456789ABCDEF";
    return {digits[opcode >> 4], digits[opcode & 0x0F]};
}

}  // namespace

Events Downloaded(Events after)
{
    Events events = {kConfirmYes, "update off", "progress start", "progress stop", "drop input",
                     "front"};
    events.insert(events.end(), after.begin(), after.end());
    return events;
}

std::vector<COpenRow> OpenRows()
{
    std::vector<uint8_t> shortFile = DadFile();
    shortFile.resize(127);
    const std::vector<uint8_t> otherDrive = MakeFile("KELM", "RX-900", "DAD", {1, 2, 3, 4}, 2);
    const std::vector<uint8_t> otherRevision = MakeFile("KELM", "RX-318K-P", "DAE", {1, 2}, 2);
    const Events noDrive = {"field 106(\"RX-318K-P\")", "list off"};
    const Events ready = SelectedE({kReadyField, "update on"});
    const Events noFile = SelectedE({"field 112(\"RX-318K-P\")"});

    return {
        {"no supported drive", "D:,id=OTHER/CD-ROM/1.00", {{kDad, DadFile()}}, "", noDrive, 1},
        {"no drive at all", "none", {}, "", noDrive, 1},
        {"present firmware unknown", "E:,rev=1.00", {{kDad, DadFile()}}, "", noDrive, 1},
        {"ready", "E:", {{kDad, DadFile()}}, "", ready, 0},
        {"file name in another case", "E:", {{"rx-318k-p_dad.zvp", DadFile()}}, "", ready, 0},
        // The model comes from the standard INQUIRY.
        {"model from the standard INQUIRY", "E:,std-product=RX-318K-P OEM", {{kDad, DadFile()}}, "",
         {"add E: KELM     RX-318K-P OEM    D.AB[0]", "select 0", "update off",
          "field 114(\"RX-318K-P OEM\",\"D.AD\")+\"\\r\\n\\r\\n\"+115(\"RX-318K-P OEM\")",
          "update on"},
         0},
        {"no file", "E:", {}, "", noFile, 1},
        {"the file only in a subfolder", "E:", {{"program/RX-318K-P_DAD.ZVP", DadFile()}}, "",
         noFile, 1},
        {"header names another drive", "E:", {{kDad, otherDrive}}, "", noFile, 1},
        {"header names another revision", "E:", {{kDad, otherRevision}}, "", noFile, 1},
        {"file shorter than its head", "E:", {{kDad, shortFile}}, "", noFile, 1},
        {"a folder of the file's name", "E:", {{"RX-318K-P_DAD.ZVP/inside", DadFile()}}, "",
         noFile, 1},
        {"two candidates, both files acceptable", "E:", {{"A.ZVP", DadFile()}, {"B.ZVP", DadFile()}},
         "two-candidates", SelectedE({"field 113(\"2\",\"RX-318K-P\")"}), 1},
        // Both candidates accept A.ZVP's image: the list is not settled on
        // one entry, so neither's download flags are the right ones.
        {"two candidates, one file acceptable, both entries accept it", "E:",
         {{"A.ZVP", DadFile()}, {"B.ZVP", otherDrive}}, "two-candidates", noFile, 1},
        {"a wildcard name matching three acceptable files", "E:",
         {{kDad, DadFile()}, {"RX-318K-P_1.ZVP", DadFile()}, {"RX-318K-P_2.ZVP", DadFile()},
          {"OTHER.ZVP", DadFile()}},
         "wildcard", SelectedE({"field 113(\"3\",\"RX-318K-P\")"}), 1},
        {"wrong checksum", "E:", {{kDad, BrokenDadFile()}}, "", SelectedE({"field 119"}), 1},
    };
}

std::vector<CUpdateRow> UpdateRows()
{
    using Answers = std::vector<int>;
    const Answers stop = {kIdYes, kIdNo, kIdOk};
    const Answers boxThenStop = {kIdYes, kIdOk, kIdNo, kIdOk};
    const Answers fail = {kIdYes, kIdOk};
    const Events failed = Downloaded({kFailed, "end 2"});
    const std::string modeSense = Opcode(scsi_op::kModeSense10);
    const std::string events = Opcode(scsi_op::kGetEventStatusNotification);
    // The first data block: mode 4 with the header block went through.
    const std::string firstBlock = "E:,fail=" + Opcode(scsi_op::kWriteBuffer) + "@2:";
    const int testUnitReady = scsi_op::kTestUnitReady;
    const int writeBuffer = scsi_op::kWriteBuffer;

    return {
        {"confirmation declined", "E:", kNeverBreak, {kIdNo}, {kConfirmNo}, 1, 1},
        {"disc in the drive", "E:,disc", kNeverBreak, stop, Stopped({}), 0, 1},
        {"tray open", "E:,open", kNeverBreak, stop, Stopped({}), 0, 1},
        {"Yes repeats the readiness test", "E:,disc", kNeverBreak, {kIdYes, kIdYes, kIdNo, kIdOk},
         Stopped({kRemoveYes}), 0, 1},
        // The drive refuses the event request and MODE SENSE alike.
        {"readiness test refused with 2/3A/00",
         "E:,fail=" + events + ":2/3A/00,fail=" + modeSense + ":2/3A/00", kNeverBreak, boxThenStop,
         Stopped({SenseBox("23a00")}), 0, 1},
        {"readiness test refused with the ILI flag alone", "E:,no-gesn,fail=" + modeSense + ":ili",
         kNeverBreak, boxThenStop, Stopped({SenseBox("200000")}), 0, 1},
        {"readiness test failed without sense data", "E:,no-gesn,fail=" + modeSense + ":nosense",
         kNeverBreak, boxThenStop, Stopped({SenseBox("00000")}), 0, 1},
        {"readiness test broke otherwise", "E:", testUnitReady, boxThenStop,
         Stopped({"box \"Rcv. : unknown exception\" ok error -> 1"}), 0, 1},
        {"download refused with 5/26/00", firstBlock + "5/26/00", kNeverBreak, fail,
         Downloaded({"box 109(\"RX-318K-P\") ok error -> 1", "end 2"}), 0, 1},
        {"download refused with 5/24/00", firstBlock + "5/24/00", kNeverBreak, fail, failed, 0, 1},
        {"download refused with 5/26/01", firstBlock + "5/26/01", kNeverBreak, fail, failed, 0, 1},
        {"download refused with 5/26/00 and the ILI flag", firstBlock + "25/26/00", kNeverBreak,
         fail, failed, 0, 1},
        {"download failed without sense data", firstBlock + "nosense", kNeverBreak, fail, failed,
         0, 1},
        // The driver moved one byte of the first 2-byte block and reported GOOD.
        {"a block only half sent", firstBlock + "cut1", kNeverBreak, fail, failed, 0, 1},
        // The download broke off otherwise than by a refusal.
        {"Update returned FALSE", "E:", writeBuffer, fail, failed, 0, 1},
        // The adapter carries 64 bytes a request: the scan's answers, not
        // the 128-byte header block, so no WRITE BUFFER goes out.
        {"a header block larger than the adapter carries", "E:,adapter=64/0/0", kNeverBreak, fail, failed,
         0, 1},
        {"success, restart accepted", "E:", kNeverBreak, {kIdYes, kIdYes},
         Downloaded({"box 111 yes/no -> 6", "end 1"}), 1, 0},
        {"success, restart declined", "E:", kNeverBreak, {kIdYes, kIdNo},
         Downloaded({"box 111 yes/no -> 7", "end 2"}), 1, 0},
    };
}

const std::vector<File>& UpdateFirmware()
{
    static const std::vector<File> files = {
        {"RX-318K-P_DAD.ZVP", DadFile({1, 2, 3, 4, 5, 6, 7, 8}, 2)}};
    return files;
}

}  // namespace ui_test
