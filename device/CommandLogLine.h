// One line of a command log, as the simulated drive's log and zvpupdate's
// --log write it:
//
//   E: | WRITE BUFFER                  | 3B 06 01 00 00 00 00 80 00 40 00 00 | out 32768  | GOOD                     |        3.121 ms
//
// the device ("-" for none), the operation code's name, the packet's bytes
// in hexadecimal, the data phase (in, out or none, and its length in bytes),
// how the command ended and how long the drive took.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLogRecord {
    std::string device;        // "-" when no device was current
    std::string name;          // OperationName
    std::vector<uint8_t> cdb;  // the packet's bytes
    uint8_t direction = 0;     // kDataNone, kDataIn, kDataOut, or what the request said
    uint32_t length = 0;
    std::string outcome;       // "GOOD", "CHECK CONDITION 5/26/00", "no answer", "not sent"...
    uint32_t microseconds = 0;
};

// The name of an operation code the program sends ("WRITE BUFFER"), or
// "OPERATION 0xNN" for another.
std::string OperationName(uint8_t opcode);
// "none 0", "in 36", "out 32768"; "dirN LENGTH" for another direction code.
std::string FormatDataPhase(uint8_t direction, uint32_t length);
std::string FormatCommandLogRecord(const CommandLogRecord& record);
