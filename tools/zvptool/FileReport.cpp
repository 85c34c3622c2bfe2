/*
 * Decides whether the updater would take a firmware file and reports the result as text or as
 * JSON. JudgeFile loads the file, collects the entries that accept its header and settles one
 * verdict with its reason; a file that does not load goes to JudgeUnloaded, which tells an
 * unreadable file from one of an impossible size. The printers, the exit code and the warning work
 * only from the finished report and never go back to the file. They read the header fields only
 * when the report is marked loaded, so that mark has to be right before any of them runs.
 */
#include "tools/zvptool/FileReport.h"

#include <cstdio>
#include <memory>

#include "catalogue/EntryList.h"
#include "catalogue/ReadOnlyFile.h"
#include "catalogue/ZvpImage.h"
#include "tools/zvptool/ExitCodes.h"
#include "tools/zvptool/Json.h"
#include "tools/zvptool/ToolFiles.h"

namespace {

// Shared by the rejection reason, the text report's entry field and NoEntryWarning, so the three
// cannot drift apart.
const char kNoEntry[] = "no entry of this program accepts this header";

// Folds A to Z only, whatever the locale: 'Q' becomes 'q', while bytes above 0x7F must match
// exactly.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Windows finds files by name without regard to case.
bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    // The loop indexes both strings by the length of a, so unequal lengths have to be turned away
    // first.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// Sets verdict and reason together, so that a reason never outlives the verdict it explains. An
// accepted report carries an empty reason.
void Settle(FileReport& report, Verdict verdict, const std::string& reason)
{
    report.verdict = verdict;
    report.reason = reason;
}

// Why the image class could not read the whole file: a file that cannot be
// opened or read is unreadable; one that is read but cannot be a full image
// (too short, too large) is rejected, as the program would reject it.
void JudgeUnloaded(const char* fileName, FileReport& report)
{
    const std::string name = fileName;
    // Comes first because it gives the most exact reason. The size tests below only sort files
    // that can be opened and read.
    const ReadCheck readable = CheckReadable(fileName);
    if (readable.block != ReadBlock::kNone) {
        Settle(report, Verdict::kUnreadable, name + ": " + DescribeReadBlock(readable));
        return;
    }
    const std::unique_ptr<CReadOnlyFile> file = OpenReadOnlyFile(fileName);
    uint64_t size = 0;
    if (file == nullptr || !file->GetSize(size)) {
        Settle(report, Verdict::kUnreadable, name + ": cannot take its size");
    } else if (size < kZvpHeadLength) {
        // No bytes are at hand here, so null goes in with the true size; this is reached only for
        // sizes below kZvpHeadLength. The check is stored, but the report is not marked loaded, so
        // the printers show no header from it.
        report.check = CheckZvpFile(nullptr, static_cast<size_t>(size));
        Settle(report, Verdict::kRejected, DescribeZvpFault(report.check).GetString());
    } else if (size > UINT32_MAX) {
        // The limit itself still passes: 4294967295 bytes go on to the last branch, 4294967296 are
        // rejected here.
        Settle(report, Verdict::kRejected,
               "the file holds " + std::to_string(size) + " bytes; a full image must be smaller than 4 GiB");
    } else {
        // The size is possible and the file readable, yet the image did not load. That says
        // nothing against the contents, so the file counts as unreadable, not rejected.
        Settle(report, Verdict::kUnreadable,
               name + ": its " + std::to_string(size) + " bytes could not be read into memory whole");
    }
}

std::string Quoted(const CString& text)
{
    // Blanks show as themselves, other unprintable bytes as \xNN.
    std::string quoted = "\"";
    for (int i = 0; i < text.GetLength(); ++i) {
        // Through unsigned char, byte 0xE9 prints as \xE9. A signed char would widen to 0xFFFFFFE9
        // and overrun the two digits.
        const unsigned char c = static_cast<unsigned char>(text.GetAt(i));
        // The quote and the backslash are escaped too (\x22, \x5C), so the closing quote and the
        // escapes stay unambiguous. The loop runs by length, so a zero byte shows as \x00 instead
        // of ending the text.
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

// Pads the name to 19 columns, which lines the values up at column 21; a longer name is not cut
// but pushes its value to the right.
void PrintField(const char* name, const std::string& value)
{
    std::printf("%-19s %s\n", name, value.c_str());
}

std::string EntryLine(const AcceptingEntry& accepting)
{
    const CEntry& e = accepting.entry;
    return "updates drive " + Quoted(e.m_strDriveVendor) + " " + Quoted(e.m_strDriveProduct) + " from revision " +
           Quoted(e.m_strDriveRevision) + " to " + Quoted(e.m_strNewRevision) + "; download flags 7=" +
           std::to_string(e.GetDownloadFlag7()) + " 6=" + std::to_string(e.GetDownloadFlag6()) +
           "; looks for " + Quoted(e.GetFileName());
}

// One match is enough. An empty list also gives false, so a caller has to test for that case
// itself.
bool AnyEntrySeeksName(const FileReport& report)
{
    for (const AcceptingEntry& accepting : report.entries)
        if (accepting.nameSought)
            return true;
    return false;
}

const char* VerdictWord(Verdict verdict)
{
    switch (verdict) {
    case Verdict::kAccepted:
        return "accepted";
    case Verdict::kRejected:
        return "rejected";
    case Verdict::kUnreadable:
        // Leaves the switch for the return below, which also serves a value outside the
        // enumeration. FileReport::ExitCode is built the same way; a new verdict needs a case in
        // both.
        break;
    }
    return "unreadable";
}

std::string JsonText(const CString& text)
{
    // Built from pointer and length, so a zero byte inside the text does not cut it short.
    return JsonString(std::string(text.GetString(), static_cast<size_t>(text.GetLength())));
}

std::string JsonEntry(const AcceptingEntry& accepting)
{
    const CEntry& e = accepting.entry;
    return JsonObject({
        JsonMember("row", JsonNumber(static_cast<uint64_t>(accepting.row))),
        JsonMember("driveVendor", JsonText(e.m_strDriveVendor)),
        JsonMember("driveProduct", JsonText(e.m_strDriveProduct)),
        JsonMember("driveRevision", JsonText(e.m_strDriveRevision)),
        JsonMember("newVendor", JsonText(e.m_strNewVendor)),
        JsonMember("newProduct", JsonText(e.m_strNewProduct)),
        JsonMember("newRevision", JsonText(e.m_strNewRevision)),
        JsonMember("downloadFlag7", JsonNumber(static_cast<uint64_t>(e.GetDownloadFlag7()))),
        JsonMember("downloadFlag6", JsonNumber(static_cast<uint64_t>(e.GetDownloadFlag6()))),
        JsonMember("fileName", JsonText(e.GetFileName())),
        JsonMember("fileNameMatches", JsonBool(accepting.nameSought)),
    });
}

}  // namespace

std::string Hex16(uint16_t value)
{
    // Six characters and the terminator fit: 0x1F gives "0x001F".
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(value));
    return text;
}

int FileReport::ExitCode() const
{
    switch (verdict) {
    case Verdict::kAccepted:
        return kExitAccepted;
    case Verdict::kRejected:
        return kExitRejected;
    case Verdict::kUnreadable:
        break;
    }
    return kExitUnreadable;
}

FileReport JudgeFile(const char* fileName)
{
    FileReport report;
    report.fileName = fileName;
    const CZvpImage image(fileName);
    if (!image.IsLoaded()) {
        JudgeUnloaded(fileName, report);
        return report;
    }
    report.loaded = true;
    report.check = image.Check();

    // The entries that would take this file: the main dialog keeps those that
    // are well formed and accept the image's header texts.
    const CEntryList list;
    const std::string baseName = BaseNameOf(fileName);
    // Every accepting entry is kept, in list order, not just the first. Rows count from 1, so
    // index 0 is reported as row 1. Whether the file name matches is only recorded; it has no part
    // in the verdict.
    for (size_t i = 0; i < list.GetEntries().size(); ++i) {
        const CEntry& entry = list.GetEntries()[i];
        if (entry.IsWellFormed() && entry.MatchImage(image))
            report.entries.push_back(
                {static_cast<int>(i) + 1, entry, SameNameIgnoringCase(baseName, entry.GetFileName().GetString())});
    }

    // The first test that fails gives the reason: a malformed list outranks a bad image, which
    // outranks a missing entry. The entries were gathered before this, so a rejected report can
    // still list some.
    if (!list.IsUsable())
        Settle(report, Verdict::kRejected, "the program's entry list is malformed: the program would not start");
    else if (!image.Verify())
        Settle(report, Verdict::kRejected, DescribeZvpFault(report.check).GetString());
    else if (report.entries.empty())
        Settle(report, Verdict::kRejected, kNoEntry);
    else
        Settle(report, Verdict::kAccepted, std::string());
    return report;
}

std::string NoEntryWarning(const FileReport& report)
{
    // An empty result means there is nothing to warn about. A file that did not load has no
    // entries either, but for another reason, so it is left out here.
    if (!report.loaded || !report.entries.empty())
        return std::string();
    const ZvpHeader& h = report.check.header;
    return std::string(kNoEntry) + " (vendor " + Quoted(h.vendor) + ", product " + Quoted(h.product) +
           ", revision " + Quoted(h.revision) + "): this program would refuse " + report.fileName +
           ", written all the same";
}

void PrintText(const FileReport& report)
{
    PrintField("file:", report.fileName);
    if (report.loaded) {
        const ZvpFileCheck& check = report.check;
        const ZvpHeader& h = check.header;
        PrintField("header length W:", std::to_string(h.headerLength) + " (data at offset " +
                                           std::to_string(h.DataOffset()) + ")");
        PrintField("data size D:", std::to_string(h.dataSize));
        PrintField("block size B:", std::to_string(h.blockSize));
        PrintField("vendor:", Quoted(h.vendor));
        PrintField("product:", Quoted(h.product));
        PrintField("revision:", Quoted(h.revision));
        PrintField("checksum stored:", Hex16(h.checksum));
        PrintField("checksum computed:", check.checksumComputed
                                             ? Hex16(check.computedChecksum)
                                             : std::string("none: the data is not all in the file"));
        if (report.entries.empty())
            PrintField("entry:", kNoEntry);
        for (const AcceptingEntry& accepting : report.entries)
            PrintField(("entry " + std::to_string(accepting.row) + ":").c_str(), EntryLine(accepting));
        // The test for entries also guards front(), which must not be called on an empty list.
        // When several entries accept the file, the note names only the first one's file.
        if (!report.entries.empty() && !AnyEntrySeeksName(report))
            PrintField("note:", "the program looks for this file as " +
                                    Quoted(report.entries.front().entry.GetFileName()) + " in its folder");
        PrintField("download:", std::to_string(h.BlockCount()) + " blocks of " + std::to_string(h.blockSize) +
                                    " bytes; " + std::to_string(h.BytesLeftOut()) + " data bytes left out");
    }
    // The reason is empty for an accepted file, so the text report supplies its own words; the
    // JSON report writes the empty string.
    const std::string why = report.verdict == Verdict::kAccepted
                                ? std::string("a full image the updater can download")
                                : report.reason;
    PrintField("verdict:", std::string(VerdictWord(report.verdict)) + ": " + why);
}

void PrintJson(const FileReport& report)
{
    // Both stay null and the entry array stays empty for a file that did not load, so every
    // top-level key is present whatever the verdict.
    std::string header = JsonNull();
    std::string download = JsonNull();
    std::vector<std::string> entries;
    if (report.loaded) {
        const ZvpFileCheck& check = report.check;
        const ZvpHeader& h = check.header;
        header = JsonObject({
            JsonMember("headerLength", JsonNumber(h.headerLength)),
            JsonMember("dataOffset", JsonNumber(h.DataOffset())),
            JsonMember("dataSize", JsonNumber(h.dataSize)),
            JsonMember("blockSize", JsonNumber(h.blockSize)),
            JsonMember("vendor", JsonText(h.vendor)),
            JsonMember("product", JsonText(h.product)),
            JsonMember("revision", JsonText(h.revision)),
            JsonMember("checksumStored", JsonNumber(h.checksum)),
            JsonMember("checksumComputed", check.checksumComputed ? JsonNumber(check.computedChecksum) : JsonNull()),
            // The same two as the text report shows them.
            JsonMember("checksumStoredHex", JsonString(Hex16(h.checksum))),
            JsonMember("checksumComputedHex",
                       check.checksumComputed ? JsonString(Hex16(check.computedChecksum)) : JsonNull()),
        });
        download = JsonObject({
            JsonMember("headerBlockLength", JsonNumber(h.DataOffset())),
            JsonMember("blocks", JsonNumber(h.BlockCount())),
            JsonMember("blockSize", JsonNumber(h.blockSize)),
            JsonMember("bytesLeftOut", JsonNumber(h.BytesLeftOut())),
        });
        for (const AcceptingEntry& accepting : report.entries)
            entries.push_back(JsonEntry(accepting));
    }
    const std::string json = JsonObject({
        JsonMember("file", JsonString(report.fileName)),
        JsonMember("header", header),
        JsonMember("entries", JsonArray(entries)),
        JsonMember("download", download),
        JsonMember("verdict", JsonString(VerdictWord(report.verdict))),
        JsonMember("reason", JsonString(report.reason)),
        JsonMember("exitCode", JsonNumber(static_cast<uint64_t>(report.ExitCode()))),
    });
    std::printf("%s\n", json.c_str());
}
