// A machine of simulated drives described in one line of text: as the main
// dialog's tests write their machines, and as the test build of the program
// reads the one it runs on (ZVP_TEST_DRIVES). Also the entry tables that
// such tests choose by name.
//
//   MACHINE  "none", or DRIVE;DRIVE;... in drive-letter order
//   DRIVE    its letter ("E:"), then ,ITEM,ITEM... ; without items the
//            drive is the simulated default: KELM RX-318K-P at D.AB under
//            both INQUIRY forms, empty, its tray closed
//   ITEM     disc            a disc in the drive
//            open            the tray open
//            no-gesn         refuses GET EVENT STATUS NOTIFICATION
//            rev=REV         both INQUIRY forms report revision REV
//            id=V/P/R        both INQUIRY forms report vendor V, product P,
//                            revision R
//            std-product=P   the standard INQUIRY alone reports product P
//            save=MS         the save that takes new firmware (WRITE BUFFER
//                            mode 7) takes MS milliseconds, as a real
//                            drive's does
//            fail=OP[@N]:HOW the N-th command (the first without @N) with
//                            operation code OP (two hexadecimal digits) is
//                            refused; HOW is K/ASC/ASCQ in hexadecimal
//                            (CHECK CONDITION with that sense), ili (sense
//                            data whose byte 2 holds only the ILI flag),
//                            nosense (the request fails with no sense data)
//                            or cutM (GOOD after M data bytes moved, decimal)
//            adapter=T/P/A   the adapter reports maximum transfer length T,
//                            maximum physical pages P and alignment mask A
//                            (decimal) and refuses what it cannot carry
#pragma once

#include <string>
#include <vector>

#include "catalogue/Entry.h"
#include "sim/SimDrive.h"

namespace sim_machine {

// The drives of text; empty when it is well formed, else what is wrong
// (drives then holds what came before).
std::string ParseDrives(const std::string& text, std::vector<CSimDrive>& drives);

// An operation code in two hexadecimal digits ("3B"); false for anything else.
bool ParseOpcode(const std::string& text, int& opcode);

// An entry table of the tests by name; null for a name it does not know:
//   malformed       a second row whose present revision has five characters
//   two-candidates  two entries for the RX-318K-P at D.AB, one naming A.ZVP
//                   and one B.ZVP
//   two-families    the RX-318K-P's two families of present firmware, D.A?
//                   naming A.ZVP and 0.9A naming B.ZVP
//   wildcard        one entry whose file name is RX-318K-P_*.ZVP
const ENTRY_ROW* TestEntryTable(const std::string& name);

}  // namespace sim_machine
