// What the updater would do with a firmware file, judged with its own code:
// the image classes read and check the file, the entry list built from the
// program's table says which entries accept its header. zvptool info prints
// it as text or as one JSON object.
#pragma once

#include <string>
#include <vector>

#include "catalogue/Entry.h"
#include "catalogue/ZvpFormat.h"

enum class Verdict {
    kAccepted,    // the updater downloads it to the drives of the accepting entries
    kRejected,    // the updater refuses it; reason says why
    kUnreadable,  // the file could not be read at all; reason says why
};

struct AcceptingEntry {
    int row;          // 1 for the table's first row
    CEntry entry;
    bool nameSought;  // the entry looks for a file of this name
};

struct FileReport {
    std::string fileName;
    bool loaded = false;  // the whole file was read: check and entries hold
    ZvpFileCheck check;
    std::vector<AcceptingEntry> entries;
    Verdict verdict = Verdict::kUnreadable;
    std::string reason;  // empty for an accepted file

    // kExitAccepted, kExitRejected or kExitUnreadable.
    int ExitCode() const;
};

FileReport JudgeFile(const char* fileName);

// The warning for a file that was read whole but whose header no entry of
// the program accepts (the program would refuse it; another build may
// not); empty when an entry accepts it or the file was not read.
std::string NoEntryWarning(const FileReport& report);

// One line per field, the verdict last; or the same as one JSON object.
void PrintText(const FileReport& report);
void PrintJson(const FileReport& report);

// A 16-bit number as 0x and four hexadecimal digits, as the reports show checksums.
std::string Hex16(uint16_t value);
