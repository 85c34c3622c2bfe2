// Fuzzes the reading of ZVP files: header parsing, the usability check with
// its checksum, the two images built on a file of those bytes, the entries'
// judgement of the header texts, and, for every image the updater accepts,
// the download itself against a simulated drive. Every invariant that a
// download or the main dialog relies on is checked; a broken one aborts.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catalogue/Entry.h"
#include "catalogue/EntryList.h"
#include "catalogue/MatchPattern.h"
#include "catalogue/ZvpFormat.h"
#include "catalogue/ZvpImage.h"
#include "device/BigEndian.h"
#include "device/CdCommand.h"
#include "device/OperationCodes.h"
#include "sim/SimTransport.h"
#include "update/Updater.h"

namespace {

#define REQUIRE(condition)                                                              \
    do {                                                                                \
        if (!(condition)) {                                                             \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)

// The file the images read: one per process, rewritten for every input.
const std::string& ScratchFile()
{
    static const std::string path = [] {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string name = std::string(folder) + "/fuzz_zvp_image-XXXXXX";
        const int fd = mkstemp(&name[0]);
        REQUIRE(fd >= 0);
        close(fd);
        static std::string removed;
        removed = name;
        std::atexit([] { unlink(removed.c_str()); });
        return name;
    }();
    return path;
}

void WriteScratch(const uint8_t* data, size_t size)
{
    const int fd = open(ScratchFile().c_str(), O_WRONLY | O_TRUNC);
    REQUIRE(fd >= 0);
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        REQUIRE(n > 0);
        written += static_cast<size_t>(n);
    }
    close(fd);
}

bool Same(const CString& a, const CString& b)
{
    return a.GetLength() == b.GetLength() && std::memcmp(a.GetString(), b.GetString(), size_t(a.GetLength())) == 0;
}

// The program's patterns hold no '?': for them the match is a plain prefix test.
bool StartsWith(const CString& value, const CString& prefix)
{
    return value.GetLength() >= prefix.GetLength() &&
           std::memcmp(value.GetString(), prefix.GetString(), size_t(prefix.GetLength())) == 0;
}

void CheckMemoryLayer(const uint8_t* data, size_t size, ZvpHeader& header, ZvpFileCheck& check)
{
    const bool parsed = ParseZvpHeader(data, size, header);
    check = CheckZvpFile(data, size);
    REQUIRE(parsed == (size >= kZvpHeadLength));
    REQUIRE(parsed == (check.fault != ZvpFault::kShortFile));
    REQUIRE(check.IsUsable() == DescribeZvpFault(check).IsEmpty());
    REQUIRE(header.vendor.GetLength() <= 8 && header.product.GetLength() <= 16 && header.revision.GetLength() <= 6);
    if (!check.IsUsable())
        return;

    // Everything a download sends, and every byte the checksum covers, lies in the file.
    const uint64_t covered = uint64_t(header.DataOffset()) + header.dataSize + (header.dataSize & 1);
    REQUIRE(covered <= size);
    REQUIRE(header.dataSize >= 1 && header.dataSize <= kZvpLargestDataSize && header.blockSize >= 1);
    REQUIRE(uint64_t(header.BlockCount()) * header.blockSize + header.BytesLeftOut() == header.dataSize);
    REQUIRE(check.checksumComputed && check.computedChecksum == header.checksum);

    // Written back out by the make code, the same texts and data read the same.
    if (header.vendor.IsEmpty() || header.product.IsEmpty() || header.revision.IsEmpty())
        return;
    ZvpFileFields fields;
    fields.vendor = header.vendor;
    fields.product = header.product;
    fields.revision = header.revision;
    fields.blockSize = header.blockSize;
    std::vector<uint8_t> rebuilt;
    CString problem;
    REQUIRE(BuildZvpFile(fields, data + header.DataOffset(), header.dataSize, rebuilt, problem));
    const ZvpFileCheck again = CheckZvpFile(rebuilt.data(), rebuilt.size());
    REQUIRE(again.IsUsable());
    REQUIRE(Same(again.header.vendor, header.vendor) && Same(again.header.product, header.product) &&
            Same(again.header.revision, header.revision));
    REQUIRE(again.header.dataSize == header.dataSize && again.header.blockSize == fields.blockSize);
    // The sum differs only by the odd byte's partner, which the make code sets to zero.
    if ((header.dataSize & 1) == 0)
        REQUIRE(again.header.checksum == header.checksum);
}

// The download of an accepted image, against a drive whose identity fits the
// header, so that it takes every command: mode 4 with the whole header block
// of at least 128 bytes, mode 6 once per whole block (at least one), mode 7;
// every packet's parameter list length is its transfer length, and the
// drive receives exactly the image's bytes. Without an adapter every buffer
// lies in the image. Behind one, every buffer meets its alignment mask and
// lies in the image or is the one aligned copy; when the header block or a
// block is larger than one request carries, nothing is sent at all.
void CheckDownload(const char* path, const uint8_t* data, size_t size, const ZvpHeader& header,
                   const CAdapterLimits* adapter)
{
    CSimDrive drive;
    drive.standardIdentity = {header.vendor.GetString(), header.product.GetString(), "D.AB"};
    drive.vendorIdentity = drive.standardIdentity;
    if (adapter != nullptr)
        drive.adapter = *adapter;
    CSimTransport transport({drive});
    CCdCommand command(&transport);
    CCdCommand* const previous = g_pCommand;
    g_pCommand = &command;
    {
        CDriveInfo record;
        record.SetDeviceIndex(0);
        record.SetLoadingMechanism(1);
        CUpdater updater(CUpdater::kWriteBuffer);
        REQUIRE(updater.SetDrive(record));
        CZvpImage* image = new CZvpImage(path);
        updater.SetImage(image);
        updater.SetDownloadFlag6(1);
        bool completed = false;
        try {
            completed = updater.Update() != FALSE;
        } catch (const CCdCommandError&) {
        }
        const std::vector<SimPacket>& log = transport.Log();
        if (adapter != nullptr && (header.DataOffset() > adapter->m_nMaximumTransferLength ||
                                   header.blockSize > adapter->m_nMaximumTransferLength)) {
            REQUIRE(!completed && log.empty());
            g_pCommand = previous;
            return;
        }
        REQUIRE(completed);

        const uint8_t* begin = image->GetHeaderBlock();
        const uint32_t blocks = header.BlockCount();
        REQUIRE(blocks >= 1 && log.size() == size_t(blocks) + 2);
        const void* copy = nullptr;
        for (size_t i = 0; i < log.size(); ++i) {
            const SimPacket& p = log[i];
            const uint8_t mode = i == 0 ? write_buffer_mode::kDownloadMicrocode
                                 : i + 1 < log.size() ? write_buffer_mode::kDownloadWithOffsets
                                                      : write_buffer_mode::kDownloadWithOffsetsAndSave;
            REQUIRE(p.Opcode() == scsi_op::kWriteBuffer && p.packet[1] == mode && p.packet[9] == 0x40);
            REQUIRE(GetBigEndian24(&p.packet[6]) == p.length);
            const uint8_t* buffer = static_cast<const uint8_t*>(p.buffer);
            if (p.length == 0)
                continue;
            const bool inImage = buffer >= begin && p.length <= size_t(begin + size - buffer);
            if (adapter == nullptr) {
                REQUIRE(inImage);
                continue;
            }
            REQUIRE(adapter->IsAligned(reinterpret_cast<uintptr_t>(buffer)));
            if (!inImage) {
                REQUIRE(copy == nullptr || copy == buffer);
                copy = buffer;
            }
        }
        REQUIRE(log.front().length >= kZvpHeadLength && log.front().length == header.DataOffset());
        REQUIRE(log.back().length == 0 && log.back().buffer == nullptr);

        const CSimFirmwareLoader& loader = transport.Drive(0).Loader();
        REQUIRE(loader.GetFirmwareTaken() == 1);
        REQUIRE(loader.GetReceivedHeader().size() == header.DataOffset() &&
                std::memcmp(loader.GetReceivedHeader().data(), data, header.DataOffset()) == 0);
        const size_t sent = size_t(blocks) * header.blockSize;
        REQUIRE(loader.GetReceivedData().size() == sent &&
                std::memcmp(loader.GetReceivedData().data(), data + header.DataOffset(), sent) == 0);
    }
    g_pCommand = previous;
}

void CheckImages(const uint8_t* data, size_t size, const ZvpHeader& header, const ZvpFileCheck& check)
{
    WriteScratch(data, size);
    const char* path = ScratchFile().c_str();
    const bool readable = size >= kZvpHeadLength;

    const CZvpHeaderImage head(path);
    REQUIRE((head.IsLoaded() != FALSE) == readable);
    REQUIRE(head.Verify());
    REQUIRE(Same(head.GetVendor(), header.vendor) && Same(head.GetProduct(), header.product) &&
            Same(head.GetRevision(), header.revision));
    REQUIRE(head.GetDataSize() == header.dataSize && head.GetBlockSize() == header.blockSize);

    CZvpImage full(path);
    REQUIRE((full.IsLoaded() != FALSE) == readable);
    REQUIRE((full.Verify() != FALSE) == check.IsUsable());
    REQUIRE(full.Check().fault == check.fault);
    if (full.Verify()) {
        // The download: the header block, then D / B blocks of B bytes, all in the buffer.
        const uint8_t* begin = full.GetHeaderBlock();
        const uint8_t* end = begin + size;
        REQUIRE(full.GetHeaderBlockLength() == header.DataOffset());
        REQUIRE(std::memcmp(begin, data, full.GetHeaderBlockLength()) == 0);
        const int blocks = static_cast<int>(full.GetGeometry().BlockCount());
        for (int i = 0; i < blocks; ++i) {
            const uint8_t* block = full.GetBlockData(i);
            REQUIRE(block != nullptr && block >= begin + full.GetHeaderBlockLength());
            REQUIRE(size_t(end - block) >= full.GetBlockSize());
            if (i == 0 || i == blocks - 1)  // the ends; every block would make a large B slow
                REQUIRE(std::memcmp(block, data + (block - begin), full.GetBlockSize()) == 0);
        }
    }
    REQUIRE(full.GetBlockData(-1) == nullptr);
    if (full.Verify()) {
        CheckDownload(path, data, size, header, nullptr);
        // An adapter that wants 4-byte alignment and carries 64 KiB a request.
        CAdapterLimits adapter;
        adapter.m_nMaximumTransferLength = 0x10000;
        adapter.m_alignmentMask = 3;
        CheckDownload(path, data, size, header, &adapter);
    }

    // The entries judge the header texts; the list judges them by its current entry.
    CEntryList list;
    REQUIRE(list.IsUsable());
    for (const CEntry& entry : list.GetEntries()) {
        const bool accepted = entry.MatchImage(head) != FALSE;
        REQUIRE(accepted == (StartsWith(head.GetVendor(), entry.m_strNewVendor) &&
                             StartsWith(head.GetProduct(), entry.m_strNewProduct) &&
                             StartsWith(head.GetRevision(), entry.m_strNewRevision)));
        if (full.IsLoaded())
            REQUIRE(accepted == (entry.MatchImage(full) != FALSE));
    }
    REQUIRE((list.MatchImage(head) != FALSE) == (list.GetEntries().back().MatchImage(head) != FALSE));

    // Header texts as patterns: a text matches itself, and its '?'s match anything.
    REQUIRE(MatchPattern(header.product, header.product));
    REQUIRE(!MatchPattern(header.vendor, header.product) || header.vendor.GetLength() >= header.product.GetLength());
    ENTRY_ROW row = g_entryTable[0];
    row.pszNewVendor = header.vendor;
    row.pszNewProduct = header.product;
    row.pszNewRevision = header.revision;
    const CEntry fromHeader(row);
    REQUIRE((fromHeader.IsWellFormed() != FALSE) ==
            (!header.vendor.IsEmpty() && !header.product.IsEmpty() && !header.revision.IsEmpty() &&
             header.revision.GetLength() <= 4));
    REQUIRE(fromHeader.MatchImage(head));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZvpHeader header;
    ZvpFileCheck check;
    CheckMemoryLayer(data, size, header, check);
    CheckImages(data, size, header, check);
    return 0;
}
