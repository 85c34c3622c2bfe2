/*
 * Builds simulated drives from a line of text and hands out small entry tables by name.
 * ParseDrives cuts the text at ';' into drives and at ',' into items; the first item is the drive
 * letter, and ParseItem applies the others in turn to the drive being built, passing faults on to
 * ParseFault. The helpers only report success or failure, and ParseDrives turns the first failure
 * into a sentence naming the culprit, with an empty string meaning success.
 */
#include "tests/ui/SimMachine.h"

#include <cctype>
#include <cstdlib>

namespace sim_machine {

namespace {

// Empty parts are kept, so n separators give n + 1 parts and an empty text gives one empty part.
// Callers can therefore use the first part without a check and rely on exact part counts.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // With no further separator, end is npos and the oversized length makes substr take the
        // rest of the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// A byte in one or two hexadecimal digits.
bool ParseHexByte(const std::string& text, uint8_t& value)
{
    if (text.empty() || text.size() > 2)
        return false;
    // strtoul alone would accept a sign or leading blanks, so each character is checked first. The
    // cast keeps a negative char from reaching isxdigit, where it would be undefined.
    for (char ch : text) {
        if (!std::isxdigit(static_cast<unsigned char>(ch)))
            return false;
    }
    value = static_cast<uint8_t>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

// "OP[@N]:HOW" of a fail= item.
bool ParseFault(const std::string& text, SimFault& fault)
{
    // For example "3B@2:5/24/00" gives opcode 3B, occurrence 2 and sense 05/24/00.
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    std::string command = text.substr(0, colon);
    const std::string how = text.substr(colon + 1);
    const size_t at = command.find('@');
    if (at != std::string::npos) {
        // Occurrences count from 1. atoi gives 0 when no digits follow the '@', so that is refused
        // too; without an '@' the fault keeps its default occurrence.
        fault.occurrence = std::atoi(command.c_str() + at + 1);
        if (fault.occurrence < 1)
            return false;
        command.erase(at);
    }
    int opcode = 0;
    if (!ParseOpcode(command, opcode))
        return false;
    fault.opcode = static_cast<uint8_t>(opcode);
    if (how == "ili") {
        fault.kind = SimFaultKind::IliOnly;
        return true;
    }
    if (how == "nosense") {
        fault.kind = SimFaultKind::NoSense;
        return true;
    }
    // At least one digit must follow "cut". A bare "cut" falls through to the sense form and fails
    // there for lack of three fields.
    if (how.rfind("cut", 0) == 0 && how.size() > 3 &&
        how.find_first_not_of("0123456789", 3) == std::string::npos) {
        fault.kind = SimFaultKind::Cut;
        fault.moved = static_cast<uint32_t>(std::strtoul(how.c_str() + 3, nullptr, 10));
        return true;
    }
    const std::vector<std::string> sense = Split(how, '/');
    fault.kind = SimFaultKind::Sense;
    // A failure here can leave the fault partly filled, but ParseItem adds it to the drive only on
    // success.
    return sense.size() == 3 && ParseHexByte(sense[0], fault.sense.key) &&
           ParseHexByte(sense[1], fault.sense.asc) && ParseHexByte(sense[2], fault.sense.ascq);
}

// Items apply in the order written and later ones overwrite earlier ones: "id=A/B/1.00,rev=2.00"
// ends with revision 2.00, while the reverse order ends with 1.00.
bool ParseItem(const std::string& item, CSimDrive& drive)
{
    const size_t equals = item.find('=');
    const std::string name = item.substr(0, equals);
    const std::string value = equals != std::string::npos ? item.substr(equals + 1) : "";
    if (equals == std::string::npos) {
        // SetMedium takes both flags at once, so the other one is read back and passed on; "disc"
        // and "open" can then be combined in either order.
        if (name == "disc")
            drive.SetMedium({true, drive.GetMedium().trayOpen});
        else if (name == "open")
            drive.SetMedium({drive.GetMedium().discPresent, true});
        else if (name == "no-gesn")
            drive.eventStatusRefused = true;
        else
            return false;
        return true;
    }
    if (name == "rev") {
        drive.standardIdentity.revision = value;
        drive.vendorIdentity.revision = value;
    } else if (name == "id") {
        const std::vector<std::string> texts = Split(value, '/');
        if (texts.size() != 3)
            return false;
        drive.standardIdentity = {texts[0], texts[1], texts[2]};
        drive.vendorIdentity = drive.standardIdentity;
    } else if (name == "std-product") {
        // Only the standard identity changes, which makes it differ from the vendor one. It has to
        // come after any id= item, since that sets both.
        drive.standardIdentity.product = value;
    } else if (name == "save") {
        // Six digits at most keep the value at 999999 or below, well within what atoi can return.
        if (value.empty() || value.size() > 6 ||
            value.find_first_not_of("0123456789") != std::string::npos)
            return false;
        drive.saveMilliseconds = std::atoi(value.c_str());
    } else if (name == "fail") {
        SimFault fault;
        if (!ParseFault(value, fault))
            return false;
        drive.AddFault(fault);
    } else if (name == "adapter") {
        const std::vector<std::string> limits = Split(value, '/');
        if (limits.size() != 3)
            return false;
        // The limits are collected first and assigned once all three have parsed: "64/0/0" gives a
        // transfer length of 64 with pages and mask 0.
        uint32_t numbers[3] = {};
        for (size_t i = 0; i < 3; ++i) {
            if (limits[i].empty() || limits[i].find_first_not_of("0123456789") != std::string::npos)
                return false;
            numbers[i] = static_cast<uint32_t>(std::strtoul(limits[i].c_str(), nullptr, 10));
        }
        CAdapterLimits adapter;
        adapter.m_nMaximumTransferLength = numbers[0];
        adapter.m_nMaximumPhysicalPages = numbers[1];
        adapter.m_alignmentMask = numbers[2];
        drive.adapter = adapter;
    } else {
        return false;
    }
    return true;
}

bool IsDriveLetter(const std::string& text)
{
    // Capital letters from C to Z only, followed by a colon and nothing else.
    return text.size() == 2 && text[0] >= 'C' && text[0] <= 'Z' && text[1] == ':';
}

// These tables are handed out as bare pointers without a length, so the row of nulls is what marks
// the end and must stay last.
const ENTRY_ROW kMalformed[] = {
    {"KELM", "RX-318K-P", "D.A?", "RX-318K-P_DAD.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {"KELM", "RX-318K-P", "0.9A?", "RX-318K-P_DAD.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};

// The rows differ only in the third field and the file name, and "D.AB" fits the first row's
// pattern too if '?' stands for one character.
const ENTRY_ROW kTwoCandidates[] = {
    {"KELM", "RX-318K-P", "D.A?", "A.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {"KELM", "RX-318K-P", "D.AB", "B.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};

// Here the third fields begin differently, "D." against "0.9", and each row again has its own file
// name.
const ENTRY_ROW kTwoFamilies[] = {
    {"KELM", "RX-318K-P", "D.A?", "A.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {"KELM", "RX-318K-P", "0.9A", "B.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};

// The file name itself holds a '*', unlike in the other tables.
const ENTRY_ROW kWildcard[] = {
    {"KELM", "RX-318K-P", "D.A?", "RX-318K-P_*.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};

}  // namespace

std::string ParseDrives(const std::string& text, std::vector<CSimDrive>& drives)
{
    // Cleared first, so "none" yields an empty list. After an error the list still holds the
    // drives that came before the faulty one.
    drives.clear();
    if (text == "none")
        return std::string();
    for (const std::string& description : Split(text, ';')) {
        const std::vector<std::string> items = Split(description, ',');
        if (!IsDriveLetter(items[0]))
            return "\"" + description + "\" does not start with a drive letter";
        // A new drive for each description, so no item carries over to the next.
        CSimDrive drive;
        drive.name = items[0].c_str();
        for (size_t i = 1; i < items.size(); ++i) {
            if (!ParseItem(items[i], drive))
                return "\"" + items[i] + "\" of " + items[0] + " is not understood";
        }
        drives.push_back(drive);
    }
    return std::string();
}

bool ParseOpcode(const std::string& text, int& opcode)
{
    uint8_t value = 0;
    // Exactly two digits are required, although ParseHexByte takes one as well: "3B" gives 59, "0"
    // is refused. On failure opcode is left as it was.
    if (text.size() != 2 || !ParseHexByte(text, value))
        return false;
    opcode = value;
    return true;
}

const ENTRY_ROW* TestEntryTable(const std::string& name)
{
    if (name == "malformed")
        return kMalformed;
    if (name == "two-candidates")
        return kTwoCandidates;
    if (name == "two-families")
        return kTwoFamilies;
    if (name == "wildcard")
        return kWildcard;
    // An unknown name gives null, which the caller has to check; the tables themselves live as
    // long as the program.
    return nullptr;
}

}  // namespace sim_machine
