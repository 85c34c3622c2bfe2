// The simulated machine's log as text, written in one place for everyone
// who shows or reads it: the test build of the program (ZVP_TEST_DRIVE_LOG)
// and the demonstration build write it, their tests and the demonstration's
// walks read it back. One line a command, in the order they arrived:
//
//   E: | WRITE BUFFER                  | 3B 06 01 00 00 00 00 80 00 40 00 00 | out 32768  | GOOD                     |        3.121 ms
//
// the current device ("-" for none), the operation code's name, the packet's
// bytes in hexadecimal, the data phase (in, out or none, and its length in
// bytes), how the command ended (GOOD; CHECK CONDITION followed by the
// sense key, ASC and ASCQ in hexadecimal, 5/26/00 say; another status as
// STATUS 0xNN; "no answer" when the request failed as a whole on the drive;
// "not sent" when the transport refused it before any drive saw it) and how
// long the drive took to answer. Then one line a drive:
//
//   drive E: | revision DAD | vendor revision DAD | firmware taken 1 | data 2097152 bytes, checksum 0x1A2B
//
// its name, the revisions its standard and vendor INQUIRY report now, the
// downloads it took, and the data bytes of the last download (the blocks
// as they arrived) with their ZVP checksum ("-" for an odd count).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/CommandLogLine.h"
#include "sim/SimDrive.h"
#include "sim/SimTransport.h"

// A command's line: the format is the command log's (device/CommandLogLine.h).
using SimCommandRecord = CommandLogRecord;

struct SimDriveRecord {
    std::string name;
    std::string revision;        // standard INQUIRY
    std::string vendorRevision;  // INQUIRY with the vendor-specific control bit
    int taken = 0;
    uint32_t dataBytes = 0;
    std::string checksum;        // "0x1A2B", "-" for an odd count
};

// The name of an operation code the program sends ("WRITE BUFFER"), or
// "OPERATION 0xNN" for another.
std::string SimOperationName(uint8_t opcode);

SimCommandRecord MakeSimCommandRecord(const SimPacket& packet);
SimDriveRecord MakeSimDriveRecord(const CSimDrive& drive);

std::string FormatSimCommand(const SimCommandRecord& record);
std::string FormatSimDrive(const SimDriveRecord& record);
// A line as Format wrote it; false for any other.
bool ParseSimCommand(const std::string& line, SimCommandRecord& record);
bool ParseSimDrive(const std::string& line, SimDriveRecord& record);

// The whole log of the machine: every command logged so far, then every
// drive attached to it, each line ending in a line feed.
std::string FormatSimLog(CSimTransport& machine);
