// What one 32 KiB firmware block costs the program on its way to a drive:
// WRITE BUFFER mode 6 built by the command device and carried by the
// simulated transport to a drive in the middle of a download. The drive's
// own time (milliseconds on real hardware) is not part of it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "catalogue/ZvpFormat.h"
#include "device/CdCommand.h"
#include "sim/SimTransport.h"

namespace {

constexpr uint32_t kBlockSize = 32 * 1024;

void BM_WriteBufferMode6Block(benchmark::State& state)
{
    CSimTransport transport(std::vector<CSimDrive>{CSimDrive()});
    CSimDrive& drive = transport.Drive(0);
    // Only the program's side counts: the drive keeps no copy of the blocks.
    drive.Loader().keepReceivedBytes = false;
    CCdCommand command(&transport);

    // A download of 32 KiB blocks for this drive, started with the header
    // block of a file built for it.
    std::vector<uint8_t> block(kBlockSize);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i);
    ZvpFileFields fields;
    fields.vendor = drive.standardIdentity.vendor.c_str();
    fields.product = drive.standardIdentity.product.c_str();
    fields.revision = "DAD";
    fields.blockSize = kBlockSize;
    std::vector<uint8_t> file;
    CString problem;
    if (!BuildZvpFile(fields, block.data(), block.size(), file, problem)) {
        state.SkipWithError(problem.GetString());
        return;
    }
    try {
        if (!command.SelectDevice(0))
            throw CCdCommandError();
        command.WriteBufferMode4(file.data(), kZvpHeadLength, 0);
    } catch (const CCdCommandError&) {
        state.SkipWithError("the drive refused the start of the download");
        return;
    }

    // The drive takes any number of blocks in order; the block number wraps
    // at 256 as the buffer id does.
    int blockNumber = 0;
    for (auto _ : state) {
        try {
            command.WriteBufferMode6(block.data(), kBlockSize, blockNumber, 0);
        } catch (const CCdCommandError&) {
            state.SkipWithError("the drive refused a block");
            break;
        }
        ++blockNumber;
        // The transport logs every packet for tests; keep its log from growing.
        transport.ClearLog();
    }
    // Every block must have reached the loader, and the download still runs.
    const int64_t sent = drive.GetCommandCount(0x3B);
    if (sent != static_cast<int64_t>(state.iterations()) + 1 || !drive.Loader().IsDownloading())
        state.SkipWithError("blocks went missing on the way to the drive");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteBufferMode6Block);

}  // namespace
