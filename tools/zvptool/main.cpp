// zvptool: makes and checks ZVP firmware files, for the people who prepare
// them. It judges a file with the program's own code (the image classes and
// the entry list), so "accepted" means the program would download it.
//
//   zvptool info [--json] FILE
//   zvptool make [--force] --vendor V --product P --revision R --block-size B DATA OUT
//
// The exit codes are in ExitCodes.h and in the usage text below.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ReadOnlyFile.h"
#include "catalogue/ZvpFormat.h"
#include "framework/CString.h"
#include "tools/zvptool/ExitCodes.h"
#include "tools/zvptool/FileReport.h"
#include "tools/zvptool/ToolFiles.h"

namespace {

// Printed with fputs, so a percent sign in it would need no doubling. The exit codes listed here
// have to stay in step with ExitCodes.h.
const char kUsage[] =
    "usage: zvptool info [--json] FILE\n"
    "       zvptool make [--force] --vendor V --product P --revision R --block-size B DATA OUT\n"
    "       zvptool --help | --version\n"
    "\n"
    "info  judges FILE as the updater would: its header fields; which entries of\n"
    "      the updater's entry list accept its header, with the drive, the\n"
    "      revisions they update from (a '?' stands for any one character), the\n"
    "      new revision and the download flags; the blocks a download sends and\n"
    "      the data bytes it leaves out; the verdict last. --json prints the same\n"
    "      as one JSON object.\n"
    "make  writes OUT: a ZVP file around the bytes of DATA, with header length\n"
    "      126, the checksum computed and every unused field zero. It refuses\n"
    "      when OUT is DATA itself under any name, when OUT exists (--force\n"
    "      replaces it) and when the updater would refuse the result. It writes\n"
    "      a temporary file in OUT's folder and renames it, so OUT is never left\n"
    "      half written. It warns on standard error, and still writes OUT, when\n"
    "      DATA is not a whole number of blocks (how many bytes the drive will\n"
    "      never receive) and when no entry of the updater's entry list accepts\n"
    "      the header (the file may be meant for another build).\n"
    "\n"
    "exit codes:\n"
    "  0  info: the updater accepts FILE; make: OUT was written\n"
    "  1  info: the updater rejects FILE; make: refused or not written, OUT as it was\n"
    "  2  wrong usage\n"
    "  3  a file could not be read (missing, a folder, locked); the message says why\n";

// An empty problem prints the usage text alone, as when zvptool runs without a command. All of it
// goes to standard error, so a script reading standard output never takes it for a report.
int Usage(const std::string& problem)
{
    if (!problem.empty())
        std::fprintf(stderr, "zvptool: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

// Hands the code back so that a caller can report and leave in one return statement.
int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "zvptool: %s\n", message.c_str());
    return code;
}

// argv starts after the command word here. Options and FILE may come in either order.
int Info(int argc, char** argv)
{
    bool json = false;
    std::vector<const char*> files;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" is too short to count as an option and is taken as a file name.
        if (arg == "--json")
            json = true;
        else if (arg.size() > 1 && arg[0] == '-')
            return Usage("unknown option " + arg);
        else
            files.push_back(argv[i]);
    }
    if (files.size() != 1)
        return Usage("info needs exactly one FILE");
    // A failure to read is part of the report, not a separate path: a rejected or unreadable file
    // is still printed, as text or JSON, and the exit code follows from the report.
    const FileReport report = JudgeFile(files[0]);
    if (json)
        PrintJson(report);
    else
        PrintText(report);
    return report.ExitCode();
}

// The whole of DATA; kExitUnreadable, with the reason, when it cannot be read.
int ReadData(const char* fileName, std::vector<uint8_t>& bytes)
{
    const std::string name = fileName;
    // Asked first because it can say why a file will not open. The file can still change before
    // the open below, so that result is checked again.
    const ReadCheck readable = CheckReadable(fileName);
    if (readable.block != ReadBlock::kNone)
        return Fail(kExitUnreadable, "cannot read " + name + ": " + DescribeReadBlock(readable));
    const std::unique_ptr<CReadOnlyFile> file = OpenReadOnlyFile(fileName);
    uint64_t size = 0;
    if (file == nullptr || !file->GetSize(size))
        return Fail(kExitUnreadable, "cannot read " + name + ": cannot take its size");
    // Tested before any memory is taken, and the narrowing casts below rely on this bound. The
    // code is kExitRejected, not kExitUnreadable: the file can be read, but does not fit in a ZVP
    // file.
    if (size > kZvpLargestDataSize)
        return Fail(kExitRejected, name + " holds " + std::to_string(size) + " bytes, more than a ZVP file's " +
                                       std::to_string(kZvpLargestDataSize));
    bytes.assign(static_cast<size_t>(size), 0);
    // An empty DATA skips the read and leaves bytes empty; whether that makes a usable file is
    // left to the checks in Make.
    if (size > 0 && file->ReadFromStart(bytes.data(), static_cast<uint32_t>(size)) != size)
        return Fail(kExitUnreadable, "cannot read " + name + ": the read came up short");
    // This code is zero, which Make takes as the sign to go on; any other value means that the
    // message has already been printed.
    return kExitAccepted;
}

// Whether OUT may be written: never over DATA, over an existing file only
// with --force, never over a folder.
int CheckOutput(const char* dataName, const char* outName, bool force)
{
    const std::string out = outName;
    // Only an existing file goes on to the tests below the switch; each other kind is settled
    // here.
    switch (LookAt(outName)) {
    case PathKind::kAbsent:
    case PathKind::kUnknown:  // the write itself will tell
        return kExitAccepted;
    case PathKind::kFolder:
        return Fail(kExitRejected, "refused: " + out + " is a folder; nothing was written");
    case PathKind::kFile:
        break;
    }
    // Comes before the force test, so --force cannot lift it. It compares the files rather than
    // the spelling of their names, so a second hard link to DATA is refused too.
    if (IsSameFile(dataName, outName))
        return Fail(kExitRejected, "refused: " + out + " is the DATA file " + dataName +
                                       " itself; make never writes over its input");
    if (!force)
        return Fail(kExitRejected, "refused: " + out + " exists; give --force to replace it");
    return kExitAccepted;
}

// A block size in decimal or, with 0x, hexadecimal; false for anything else
// or more than 32 bits.
bool ParseNumber(const char* text, uint32_t& value)
{
    // strtoull would turn an empty text into 0 with no error, and it accepts a sign and wraps
    // negative values round: -18446744073709551615 would come back as 1. So both are refused
    // before it runs.
    if (text[0] == '\0' || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose the base: 512 and 0x200 give the same number.
    const unsigned long long number = std::strtoull(text, &end, 0);
    // Three separate failures: errno is set when the number overflows 64 bits, *end is not the
    // terminator when text is left over as in 512k, and 4294967296 fits 64 bits but not 32.
    if (errno != 0 || *end != '\0' || number > UINT32_MAX)
        return false;
    value = static_cast<uint32_t>(number);
    return true;
}

// Everything that can be refused is settled before OUT is touched: the arguments, reading DATA,
// building the file in memory, checking it, and then the state of OUT. Only then is it written.
// Warnings come after the write and do not change the exit code.
int Make(int argc, char** argv)
{
    ZvpFileFields fields;
    // Kept apart from the fields so that a value given as an empty text still counts as given, and
    // a block size of 0 is not mistaken for a missing one.
    bool haveVendor = false, haveProduct = false, haveRevision = false, haveBlockSize = false, force = false;
    std::vector<const char*> files;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--force") {
            force = true;
            continue;
        }
        const bool takesValue = arg == "--vendor" || arg == "--product" || arg == "--revision" || arg == "--block-size";
        if (!takesValue) {
            if (arg.size() > 1 && arg[0] == '-')
                return Usage("unknown option " + arg);
            files.push_back(argv[i]);
            continue;
        }
        if (i + 1 >= argc)
            return Usage(arg + " needs a value");
        // The next argument is taken whatever it looks like: after --vendor, the word --force
        // becomes the vendor and does not set force. When an option is repeated, the last value
        // wins.
        const char* value = argv[++i];
        if (arg == "--vendor") {
            fields.vendor = value;
            haveVendor = true;
        } else if (arg == "--product") {
            fields.product = value;
            haveProduct = true;
        } else if (arg == "--revision") {
            fields.revision = value;
            haveRevision = true;
        } else {
            if (!ParseNumber(value, fields.blockSize))
                return Usage(std::string("block size ") + value + " is not a number of 32 bits");
            haveBlockSize = true;
        }
    }
    if (!haveVendor || !haveProduct || !haveRevision || !haveBlockSize)
        return Usage("make needs --vendor, --product, --revision and --block-size");
    // The order matters: the first name is DATA, the second OUT.
    if (files.size() != 2)
        return Usage("make needs a DATA file and an OUT file");
    const char* dataName = files[0];
    const char* outName = files[1];

    std::vector<uint8_t> data;
    if (const int code = ReadData(dataName, data))
        return code;
    std::vector<uint8_t> file;
    CString buildProblem;
    if (!BuildZvpFile(fields, data.data(), data.size(), file, buildProblem))
        return Fail(kExitRejected, buildProblem.GetString());
    // The updater's own check of the finished file: whatever it refuses is
    // never written.
    const ZvpFileCheck check = CheckZvpFile(file.data(), file.size());
    if (!check.IsUsable())
        return Fail(kExitRejected, std::string("refused: the updater would reject this file: ") +
                                       DescribeZvpFault(check).GetString());
    // Looked at only when the finished file is ready, so little time passes before the write. If
    // OUT appears in between, WriteFileWhole without replace still refuses it.
    if (const int code = CheckOutput(dataName, outName, force))
        return code;
    std::string problem;
    if (!WriteFileWhole(outName, file, force, problem))
        return Fail(kExitRejected, std::string("cannot write ") + outName + ": " + problem +
                                       "; it was left as it was");

    const ZvpHeader& header = check.header;
    // For example, 1000 data bytes in blocks of 512 make one whole block, and the last 488 bytes
    // are never sent.
    if (header.BytesLeftOut() != 0)
        std::fprintf(stderr,
                     "zvptool: warning: %lu data bytes are not a whole number of %lu-byte blocks: the drive "
                     "will never receive the last %lu bytes\n",
                     static_cast<unsigned long>(header.dataSize), static_cast<unsigned long>(header.blockSize),
                     static_cast<unsigned long>(header.BytesLeftOut()));
    // Judged as info judges it, from the file as written.
    const std::string noEntry = NoEntryWarning(JudgeFile(outName));
    if (!noEntry.empty())
        std::fprintf(stderr, "zvptool: warning: %s\n", noEntry.c_str());
    // The numbers are cast because size_t is wider than unsigned long on 64-bit Windows, and %lu
    // must get exactly an unsigned long.
    std::printf("wrote %s: %lu bytes, %lu data bytes in %lu blocks of %lu, checksum %s\n", outName,
                static_cast<unsigned long>(file.size()), static_cast<unsigned long>(header.dataSize),
                static_cast<unsigned long>(header.BlockCount()), static_cast<unsigned long>(header.blockSize),
                Hex16(header.checksum).c_str());
    return kExitAccepted;
}

}  // namespace

// Hands each command the arguments after its own name and returns its result as the process's exit
// code.
int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage(std::string());
    const std::string command = argv[1];
    if (command == "info")
        return Info(argc - 2, argv + 2);
    if (command == "make")
        return Make(argc - 2, argv + 2);
    // Help that was asked for goes to standard output and succeeds; the same text after a mistake
    // goes to standard error with kExitUsage.
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return kExitAccepted;
    }
    if (command == "--version") {
        std::printf("zvptool %s\n", ZVP_VERSION);
        return kExitAccepted;
    }
    return Usage("unknown command " + command);
}
