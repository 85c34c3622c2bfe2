/*
 * Turns logged commands and drive states into one-line text records and reads such lines back. The
 * Make functions reduce live objects to plain records, the Format functions join the fields with a
 * common separator, and the Parse functions split at that separator again. Each parser fills a
 * local record and copies it out only when the whole line fits, so a false result leaves the
 * caller's record as it was. Wording, field order and separator are shared by both directions and
 * must change together. FormatSimLog chains Make and Format over the packets and then the drives.
 */
#include "sim/SimLog.h"

#include <cstdio>
#include <cstdlib>

#include "catalogue/ZvpFormat.h"
#include "device/CommandLogLine.h"
#include "device/CommandOutcome.h"
#include "device/Transport.h"

namespace {

// SplitFields steps over this text by a fixed 3 characters, so its length must change there too.
constexpr const char* kSeparator = " | ";
constexpr const char* kDriveTag = "drive ";

// Cuts the line at each separator and keeps empty fields, so the result has one entry more than
// there are separators. A line without a separator, even an empty one, gives a single field.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(kSeparator, start);
        // On the last field end is npos, and npos - start is still at least the length that
        // remains, so substr takes the rest of the line.
        fields.push_back(line.substr(start, end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 3;
    }
}

// Removes the blanks that pad a column on either side. Text of blanks alone has no first character
// to start from and becomes empty.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The rest of field after prefix; false when it does not start with it.
bool After(const std::string& field, const char* prefix, std::string& rest)
{
    // A field shorter than the prefix compares unequal, so the substr below starts within the
    // field or at its end.
    const std::string start(prefix);
    if (field.compare(0, start.size(), start) != 0)
        return false;
    rest = field.substr(start.size());
    return true;
}

// Takes decimal digits alone. The check comes first because strtoul by itself would accept leading
// blanks, a sign or trailing text.
bool ParseNumber(const std::string& text, uint32_t& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

std::string Outcome(const SimPacket& packet)
{
    switch (packet.end) {
    case SimPacketEnd::NotSent:
        return "not sent";
    case SimPacketEnd::NoAnswer:
        return "no answer";
    case SimPacketEnd::Answered:
        break;
    }
    // One buffer serves both parts: the status text is copied into outcome before the sense values
    // overwrite it. Sense 5, 26h, 00h after a check condition gives "CHECK CONDITION 5/26/00".
    char text[48] = {};
    if (packet.status == scsi_status::kGood)
        std::snprintf(text, sizeof text, "GOOD");
    else if (packet.status == scsi_status::kCheckCondition)
        std::snprintf(text, sizeof text, "CHECK CONDITION");
    else
        std::snprintf(text, sizeof text, "STATUS 0x%02X", packet.status);
    std::string outcome = text;
    if (packet.senseReturned) {
        std::snprintf(text, sizeof text, " %X/%02X/%02X", packet.sense.key, packet.sense.asc,
                      packet.sense.ascq);
        outcome += text;
    }
    return outcome;
}

// Splits text such as "out 32768" at its first blank into a kind and a length. A direction without
// a word of its own is read from "dir" and its decimal code, so "dir3 0" gives direction 3 and
// length 0; codes above 255 do not fit the byte and are refused.
bool ParseDataPhase(const std::string& text, uint8_t& direction, uint32_t& length)
{
    const size_t blank = text.find(' ');
    if (blank == std::string::npos || !ParseNumber(text.substr(blank + 1), length))
        return false;
    const std::string kind = text.substr(0, blank);
    uint32_t code = 0;
    if (kind == "none")
        direction = kDataNone;
    else if (kind == "in")
        direction = kDataIn;
    else if (kind == "out")
        direction = kDataOut;
    else if (kind.compare(0, 3, "dir") == 0 && ParseNumber(kind.substr(3), code) && code < 256)
        direction = static_cast<uint8_t>(code);
    else
        return false;
    return true;
}

}  // namespace

std::string SimOperationName(uint8_t opcode)
{
    return OperationName(opcode);
}

SimCommandRecord MakeSimCommandRecord(const SimPacket& packet)
{
    SimCommandRecord record;
    record.device = packet.device[0] != '\0' ? std::string(packet.device) : "-";
    record.name = SimOperationName(packet.Opcode());
    // The logged length is the one the caller passed, which may be negative or larger than the
    // array. Only a length within the array is used to copy bytes; any other leaves the record
    // without packet bytes.
    const int bytes = packet.packetLength > 0 && packet.packetLength <= SimPacket::kPacketBytes
                          ? packet.packetLength
                          : 0;
    record.cdb.assign(packet.packet, packet.packet + bytes);
    record.direction = packet.direction;
    record.length = packet.length;
    record.outcome = Outcome(packet);
    record.microseconds = packet.microseconds;
    return record;
}

SimDriveRecord MakeSimDriveRecord(const CSimDrive& drive)
{
    SimDriveRecord record;
    record.name = drive.name.GetString();
    record.revision = drive.standardIdentity.revision;
    record.vendorRevision = drive.vendorIdentity.revision;
    record.taken = drive.Loader().GetFirmwareTaken();
    const std::vector<uint8_t>& data = drive.Loader().GetReceivedData();
    record.dataBytes = static_cast<uint32_t>(data.size());
    uint16_t sum = 0;
    char text[8] = {};
    // With no data the checksum call is skipped and sum keeps its 0, so a drive that received
    // nothing shows 0x0000 and not "-".
    if (data.empty() || ZvpDataChecksum(data.data(), data.size(), 0, record.dataBytes, sum)) {
        std::snprintf(text, sizeof text, "0x%04X", sum);
        record.checksum = text;
    } else {
        record.checksum = "-";
    }
    return record;
}

std::string FormatSimCommand(const SimCommandRecord& record)
{
    return FormatCommandLogRecord(record);
}

std::string FormatSimDrive(const SimDriveRecord& record)
{
    // This text holds a separator of its own, which with the three added below makes the five
    // fields ParseSimDrive expects.
    char counts[96] = {};
    std::snprintf(counts, sizeof counts, "firmware taken %d | data %u bytes, checksum %s",
                  record.taken, static_cast<unsigned>(record.dataBytes), record.checksum.c_str());
    return kDriveTag + record.name + kSeparator + "revision " + record.revision + kSeparator +
           "vendor revision " + record.vendorRevision + kSeparator + counts;
}

bool ParseSimCommand(const std::string& line, SimCommandRecord& record)
{
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() != 6)
        return false;
    SimCommandRecord parsed;
    parsed.device = Trimmed(fields[0]);
    parsed.name = Trimmed(fields[1]);
    const std::string cdb = Trimmed(fields[2]);
    // Each byte takes three characters, two digits and a blank, and the last has no blank after
    // it. For "3B 06" the loop reads at 0 and 3; a lone digit at the end fails the size check.
    // Lower-case digits are refused. An empty field passes and gives no bytes.
    for (size_t at = 0; at < cdb.size(); at += 3) {
        const std::string digits = cdb.substr(at, 2);
        if (digits.size() != 2 || digits.find_first_not_of("0123456789ABCDEF") != std::string::npos ||
            (at + 2 < cdb.size() && cdb[at + 2] != ' '))
            return false;
        parsed.cdb.push_back(static_cast<uint8_t>(std::strtoul(digits.c_str(), nullptr, 16)));
    }
    if (!ParseDataPhase(Trimmed(fields[3]), parsed.direction, parsed.length))
        return false;
    parsed.outcome = Trimmed(fields[4]);
    std::string time = Trimmed(fields[5]);
    const size_t dot = time.find('.');
    uint32_t whole = 0, fraction = 0;
    // After the dot come exactly three digits and " ms", seven characters with the dot itself. In
    // "3.121 ms" the dot is at 1 and the size is 8, so whole is 3, fraction is 121 and the time is
    // 3121 microseconds.
    if (dot == std::string::npos || time.size() != dot + 7 || time.compare(dot + 4, 3, " ms") != 0 ||
        !ParseNumber(time.substr(0, dot), whole) || !ParseNumber(time.substr(dot + 1, 3), fraction))
        return false;
    parsed.microseconds = whole * 1000 + fraction;
    if (parsed.device.empty() || parsed.name.empty() || parsed.outcome.empty())
        return false;
    record = parsed;
    return true;
}

bool ParseSimDrive(const std::string& line, SimDriveRecord& record)
{
    // Unlike a command's fields, these are not trimmed, so each prefix must stand at the very
    // start of its field.
    const std::vector<std::string> fields = SplitFields(line);
    SimDriveRecord parsed;
    std::string taken, data;
    if (fields.size() != 5 || !After(fields[0], kDriveTag, parsed.name) ||
        !After(fields[1], "revision ", parsed.revision) ||
        !After(fields[2], "vendor revision ", parsed.vendorRevision) ||
        !After(fields[3], "firmware taken ", taken) || !After(fields[4], "data ", data))
        return false;
    uint32_t count = 0;
    const size_t bytes = data.find(" bytes, checksum ");
    if (!ParseNumber(taken, count) || bytes == std::string::npos ||
        !ParseNumber(data.substr(0, bytes), parsed.dataBytes))
        return false;
    parsed.taken = static_cast<int>(count);
    // 17 is the length of " bytes, checksum " searched for above; what follows it is taken as the
    // checksum without a further check.
    parsed.checksum = data.substr(bytes + 17);
    record = parsed;
    return true;
}

std::string FormatSimLog(CSimTransport& machine)
{
    std::string text;
    for (const SimPacket& packet : machine.Log())
        text += FormatSimCommand(MakeSimCommandRecord(packet)) + "\n";
    for (int i = 0; i < machine.GetMachineDriveCount(); ++i)
        text += FormatSimDrive(MakeSimDriveRecord(machine.Drive(i))) + "\n";
    return text;
}
