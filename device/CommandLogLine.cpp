/*
 * Builds the text of a log line piece by piece in local buffers. FormatCommandLogRecord joins the
 * packet bytes and gets the data phase from FormatDataPhase, but takes name and outcome as the
 * record holds them, so the caller fills name beforehand, for instance from OperationName.
 */
#include "device/CommandLogLine.h"

#include <cstdio>

#include "device/OperationCodes.h"
#include "device/Transport.h"

std::string OperationName(uint8_t opcode)
{
    switch (opcode) {
    case scsi_op::kTestUnitReady:
        return "TEST UNIT READY";
    case scsi_op::kInquiry:
        return "INQUIRY";
    case scsi_op::kPreventAllowMediumRemoval:
        return "PREVENT ALLOW MEDIUM REMOVAL";
    case scsi_op::kWriteBuffer:
        return "WRITE BUFFER";
    case scsi_op::kGetConfiguration:
        return "GET CONFIGURATION";
    case scsi_op::kGetEventStatusNotification:
        return "GET EVENT STATUS NOTIFICATION";
    case scsi_op::kModeSense10:
        return "MODE SENSE(10)";
    }
    char text[24] = {};
    std::snprintf(text, sizeof text, "OPERATION 0x%02X", opcode);
    return text;
}

std::string FormatDataPhase(uint8_t direction, uint32_t length)
{
    // The longest text, "dir255 4294967295", has 17 characters and fits.
    char text[32] = {};
    if (direction == kDataNone)
        std::snprintf(text, sizeof text, "none %u", static_cast<unsigned>(length));
    else if (direction == kDataIn)
        std::snprintf(text, sizeof text, "in %u", static_cast<unsigned>(length));
    else if (direction == kDataOut)
        std::snprintf(text, sizeof text, "out %u", static_cast<unsigned>(length));
    else
        std::snprintf(text, sizeof text, "dir%u %u", direction, static_cast<unsigned>(length));
    return text;
}

std::string FormatCommandLogRecord(const CommandLogRecord& record)
{
    std::string cdb;
    char byte[4] = {};
    for (uint8_t b : record.cdb) {
        std::snprintf(byte, sizeof byte, "%02X", b);
        // The blank goes before every byte but the first, so 3B 06 gets no blank at its end.
        cdb += (cdb.empty() ? "" : " ") + std::string(byte);
    }
    char line[256] = {};
    // The widths are minimums: a 12-byte packet fills its 35 columns exactly, while a 16-byte one
    // takes 47 and pushes the later columns right. The %03u keeps leading zeros, so 3005
    // microseconds print as 3.005.
    std::snprintf(line, sizeof line, "%-2s | %-29s | %-35s | %-10s | %-24s | %8u.%03u ms",
                  record.device.c_str(), record.name.c_str(), cdb.c_str(),
                  FormatDataPhase(record.direction, record.length).c_str(), record.outcome.c_str(),
                  static_cast<unsigned>(record.microseconds / 1000),
                  static_cast<unsigned>(record.microseconds % 1000));
    return line;
}
