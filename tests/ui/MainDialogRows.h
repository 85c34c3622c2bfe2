// The rows of the main dialog's failure table, in one place for both runs:
// natively against the main dialog's flow (tests/ui), and under Wine in the
// real program, driven by the robot (tests/app/win). Each row names its
// machine as the simulated machine's text (tests/ui/SimMachine.h), its
// firmware files and its entry table by name, and what the user sees as
// the flow's recording view writes it (tests/ui/MessageText.h):
//   field MESSAGE / box MESSAGE TYPE -> BUTTON / update on|off /
//   list on|off / add NAME / select INDEX / progress start|stop / front /
//   end RESULT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/BreakingTransport.h"

namespace ui_test {

using Events = std::vector<std::string>;

// A firmware file in the current folder; a name with a '/' lies in a folder.
struct File {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The dialog opening on a machine: the list, the selection of the first
// drive and its outcome.
struct COpenRow {
    std::string name;
    std::string drives;
    std::vector<File> files;
    std::string table;  // empty: the program's own entry table
    Events events;
    int exitCode;
};

std::vector<COpenRow> OpenRows();

// Update pressed on a drive that the opening made ready (the firmware file
// UpdateFirmware() in the current folder): the boxes with the user's
// answers, the progress window, the dialog's end, the exit code before
// (as a test sets it) and after.
struct CUpdateRow {
    std::string name;
    std::string drives;
    int breakOn;  // an operation code on which the transport breaks, or kNeverBreak
    std::vector<int> answers;
    Events events;
    int exitBefore, exitAfter;
};

std::vector<CUpdateRow> UpdateRows();

// The user confirms, the drive is ready, the download runs with Update
// disabled and the progress window shown, what reached the dialog meanwhile
// is dropped, and then after.
Events Downloaded(Events after);

// RX-318K-P_DAD.ZVP: the DAD firmware in four blocks of two bytes.
const std::vector<File>& UpdateFirmware();

// Events that several tests expect.
constexpr const char* kConfirmYes = "box 116(\"RX-318K-P\",\"D.AD\") yes/no question -> 6";
constexpr const char* kConfirmNo = "box 116(\"RX-318K-P\",\"D.AD\") yes/no question -> 7";
constexpr const char* kRemoveYes = "box 107(\"RX-318K-P\") yes/no question -> 6";
constexpr const char* kRemoveNo = "box 107(\"RX-318K-P\") yes/no question -> 7";
constexpr const char* kStopped = "box 108 ok warning -> 1";
constexpr const char* kDriveE = "add E: KELM     RX-318K-P        D.AB[0]";
constexpr const char* kReadyField =
    "field 114(\"RX-318K-P\",\"D.AD\")+\"\\r\\n\\r\\n\"+115(\"RX-318K-P\")";

}  // namespace ui_test
