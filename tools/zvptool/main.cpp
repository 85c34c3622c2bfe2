// zvptool: makes and checks ZVP firmware files, for the people who prepare
// them. It judges a file with the program's own image code, so "accepted"
// means the program would download it.
//
//   zvptool info FILE
//   zvptool make --vendor V --product P --revision R --block-size B DATA OUT
//
// Exit codes: 0 success (info: the file is accepted), 1 failure (info: the
// file is rejected; make: nothing usable was written), 2 wrong usage.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ReadOnlyFile.h"
#include "catalogue/ZvpFormat.h"
#include "catalogue/ZvpImage.h"
#include "framework/CString.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: zvptool info FILE\n"
    "       zvptool make --vendor V --product P --revision R --block-size B DATA OUT\n"
    "\n"
    "info  shows the header of a ZVP firmware file and whether the updater\n"
    "      accepts it as a full image (exit code 0) or not (exit code 1).\n"
    "make  writes OUT: a ZVP file around the bytes of DATA, with header\n"
    "      length 126, the checksum computed and every unused field zero.\n";

int Usage(const char* problem)
{
    if (problem != nullptr)
        std::fprintf(stderr, "zvptool: %s\n", problem);
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

// A header text in quotes, with blanks visible as themselves and other
// unprintable bytes as \xNN.
std::string Quoted(const CString& text)
{
    std::string quoted = "\"";
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text.GetAt(i));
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

void PrintField(const char* name, const std::string& value)
{
    std::printf("%-19s %s\n", name, value.c_str());
}

std::string Hex16(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(value));
    return text;
}

// Why a file could not be read as a full image at all.
std::string WhyNotRead(const char* fileName)
{
    const std::unique_ptr<CReadOnlyFile> file = OpenReadOnlyFile(fileName);
    uint64_t size = 0;
    if (file == nullptr)
        return std::string("cannot open ") + fileName + " for reading (missing, or open for writing elsewhere)";
    if (!file->GetSize(size))
        return std::string("cannot take the size of ") + fileName;
    if (size < kZvpHeadLength) {
        ZvpFileCheck check;
        check.fault = ZvpFault::kShortFile;
        check.fileSize = static_cast<size_t>(size);
        return DescribeZvpFault(check).GetString();
    }
    if (size > UINT32_MAX)
        return "the file holds " + std::to_string(size) + " bytes; a full image must be smaller than 4 GiB";
    return "the file's " + std::to_string(size) + " bytes could not be read into memory whole";
}

int Info(const char* fileName)
{
    const CZvpImage image(fileName);
    PrintField("file:", fileName);
    if (!image.IsLoaded()) {
        PrintField("verdict:", "rejected: " + WhyNotRead(fileName));
        return kExitFailure;
    }
    const ZvpFileCheck check = image.Check();
    const ZvpHeader& h = check.header;
    PrintField("header length W:", std::to_string(h.headerLength) + " (data at offset " +
                                       std::to_string(h.DataOffset()) + ")");
    PrintField("data size D:", std::to_string(h.dataSize));
    PrintField("block size B:", std::to_string(h.blockSize));
    PrintField("vendor:", Quoted(h.vendor));
    PrintField("product:", Quoted(h.product));
    PrintField("revision:", Quoted(h.revision));
    PrintField("checksum stored:", Hex16(h.checksum));
    PrintField("checksum computed:", check.checksumComputed ? Hex16(check.computedChecksum)
                                                            : std::string("none: the data is not all in the file"));
    PrintField("download:", std::to_string(h.BlockCount()) + " blocks of " + std::to_string(h.blockSize) +
                                " bytes; " + std::to_string(h.BytesLeftOut()) + " data bytes left out");
    // The verdict is the program's: Verify, which judges by the same check.
    if (!image.Verify()) {
        PrintField("verdict:", std::string("rejected: ") + DescribeZvpFault(check).GetString());
        return kExitFailure;
    }
    PrintField("verdict:", "accepted: a full image the updater can download");
    return kExitSuccess;
}

bool ReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes, std::string& problem)
{
    const std::unique_ptr<CReadOnlyFile> file = OpenReadOnlyFile(fileName);
    uint64_t size = 0;
    if (file == nullptr || !file->GetSize(size)) {
        problem = std::string("cannot open ") + fileName + " for reading";
        return false;
    }
    if (size > kZvpLargestDataSize) {
        problem = std::string(fileName) + " holds " + std::to_string(size) + " bytes, more than a ZVP file's " +
                  std::to_string(kZvpLargestDataSize);
        return false;
    }
    bytes.assign(static_cast<size_t>(size), 0);
    if (size > 0 && file->ReadFromStart(bytes.data(), static_cast<uint32_t>(size)) != size) {
        problem = std::string("cannot read all of ") + fileName;
        return false;
    }
    return true;
}

bool WriteWholeFile(const char* fileName, const std::vector<uint8_t>& bytes, std::string& problem)
{
    std::FILE* out = std::fopen(fileName, "wb");
    if (out == nullptr) {
        problem = std::string("cannot create ") + fileName;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::remove(fileName);
        problem = std::string("cannot write ") + fileName;
        return false;
    }
    return true;
}

// A block size in decimal or, with 0x, hexadecimal; false for anything else
// or more than 32 bits.
bool ParseNumber(const char* text, uint32_t& value)
{
    if (text[0] == '\0' || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long number = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || number > UINT32_MAX)
        return false;
    value = static_cast<uint32_t>(number);
    return true;
}

int Make(int argc, char** argv)
{
    ZvpFileFields fields;
    bool haveVendor = false, haveProduct = false, haveRevision = false, haveBlockSize = false;
    std::vector<const char*> files;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool isOption = arg == "--vendor" || arg == "--product" || arg == "--revision" || arg == "--block-size";
        if (!isOption) {
            if (arg.size() > 1 && arg[0] == '-')
                return Usage(("unknown option " + arg).c_str());
            files.push_back(argv[i]);
            continue;
        }
        if (i + 1 >= argc)
            return Usage((arg + " needs a value").c_str());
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
                return Usage((std::string("block size ") + value + " is not a number of 32 bits").c_str());
            haveBlockSize = true;
        }
    }
    if (!haveVendor || !haveProduct || !haveRevision || !haveBlockSize)
        return Usage("make needs --vendor, --product, --revision and --block-size");
    if (files.size() != 2)
        return Usage("make needs a DATA file and an OUT file");

    std::vector<uint8_t> data;
    std::string problem;
    if (!ReadWholeFile(files[0], data, problem)) {
        std::fprintf(stderr, "zvptool: %s\n", problem.c_str());
        return kExitFailure;
    }
    std::vector<uint8_t> file;
    CString buildProblem;
    if (!BuildZvpFile(fields, data.data(), data.size(), file, buildProblem)) {
        std::fprintf(stderr, "zvptool: %s\n", buildProblem.GetString());
        return kExitFailure;
    }
    if (!WriteWholeFile(files[1], file, problem)) {
        std::fprintf(stderr, "zvptool: %s\n", problem.c_str());
        return kExitFailure;
    }
    ZvpHeader header;
    ParseZvpHeader(file.data(), file.size(), header);
    std::printf("wrote %s: %lu bytes, %lu data bytes in %lu blocks of %lu, checksum %s\n", files[1],
                static_cast<unsigned long>(file.size()), static_cast<unsigned long>(header.dataSize),
                static_cast<unsigned long>(header.BlockCount()), static_cast<unsigned long>(header.blockSize),
                Hex16(header.checksum).c_str());
    return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage(nullptr);
    const std::string command = argv[1];
    if (command == "info") {
        if (argc != 3)
            return Usage("info needs exactly one FILE");
        return Info(argv[2]);
    }
    if (command == "make")
        return Make(argc - 2, argv + 2);
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return kExitSuccess;
    }
    return Usage(("unknown command " + command).c_str());
}
