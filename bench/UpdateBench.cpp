// What a whole firmware update costs the program: a 4 MiB image downloaded
// in 32 KiB blocks to a simulated drive that takes no time per command, and
// the most heap memory the program holds from reading the file to the end
// of the download. The image's one buffer should be all of it, give or take
// a small constant: the blocks go to the drive straight from that buffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "catalogue/ZvpFormat.h"
#include "catalogue/ZvpImage.h"
#include "device/CdCommand.h"
#include "sim/SimTransport.h"
#include "update/Updater.h"

namespace {

// Heap bytes in use and the most in use since the last reset, counted by
// the replaced operators new and delete below. The benchmark is one thread.
size_t g_heapInUse = 0;
size_t g_heapPeak = 0;

void* Allocate(size_t size)
{
    // A header in front of each block remembers its size.
    void* block = std::malloc(size + sizeof(std::max_align_t));
    if (block == nullptr)
        return nullptr;
    *static_cast<size_t*>(block) = size;
    g_heapInUse += size;
    if (g_heapInUse > g_heapPeak)
        g_heapPeak = g_heapInUse;
    return static_cast<char*>(block) + sizeof(std::max_align_t);
}

void Release(void* pointer)
{
    if (pointer == nullptr)
        return;
    void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
    g_heapInUse -= *static_cast<size_t*>(block);
    std::free(block);
}

void* AllocateOrThrow(size_t size)
{
    if (void* pointer = Allocate(size))
        return pointer;
    throw std::bad_alloc();
}

constexpr uint32_t kDataSize = 4 * 1024 * 1024;
constexpr uint32_t kBlockSize = 32 * 1024;

// A 4 MiB firmware file for the default simulated drive, in the temporary
// folder. With oddHeader its header length is 127, so that the data, and
// every block, starts at an odd offset.
std::string WriteFirmwareFile(bool oddHeader = false)
{
    std::vector<uint8_t> data(kDataSize);
    for (uint32_t i = 0; i < kDataSize; ++i)
        data[i] = static_cast<uint8_t>(i * 13 + 5);
    ZvpFileFields fields;
    fields.vendor = "KELM";
    fields.product = "RX-318K-P";
    fields.revision = "DAD";
    fields.blockSize = kBlockSize;
    std::vector<uint8_t> file;
    CString problem;
    if (!BuildZvpFile(fields, data.data(), data.size(), file, problem))
        return std::string();
    if (oddHeader) {
        file.insert(file.begin() + 128, 0);
        file[0] = 127;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / "zvp-update-bench.zvp").string();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out.good() ? path : std::string();
}

CDriveInfo FirstDrive()
{
    CDriveInfo drive;
    drive.SetDeviceIndex(0);
    drive.SetLoadingMechanism(1);
    return drive;
}

// The download alone, repeated on one loaded image; with throughCopy the
// image's blocks lie off the 4-byte alignment that the drive's adapter
// asks for, so each goes out through the aligned copy.
void RunUpdate(benchmark::State& state, bool throughCopy)
{
    const std::string path = WriteFirmwareFile(throughCopy);
    CSimDrive drive;
    if (throughCopy) {
        CAdapterLimits adapter;
        adapter.m_nMaximumTransferLength = 0x100000;
        adapter.m_nMaximumPhysicalPages = 256;
        adapter.m_alignmentMask = 3;
        drive.adapter = adapter;
    }
    CSimTransport transport(std::vector<CSimDrive>{drive});
    transport.Drive(0).Loader().keepReceivedBytes = false;  // the drive's memory is not ours
    CCdCommand command(&transport);
    g_pCommand = &command;

    CUpdater updater(CUpdater::kWriteBuffer);
    updater.SetDrive(FirstDrive());
    CZvpImage* image = new CZvpImage(CString(path.c_str()));
    if (!image->Verify()) {
        state.SkipWithError("the firmware file did not verify");
        delete image;
        return;
    }
    updater.SetImage(image);
    updater.SetDownloadFlag6(1);

    for (auto _ : state) {
        transport.ClearLog();
        if (!updater.Update()) {
            state.SkipWithError("the drive did not take the download");
            break;
        }
    }
    if (transport.Drive(0).Loader().GetFirmwareTaken() != static_cast<int>(state.iterations()))
        state.SkipWithError("a download went missing");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDataSize);
    g_pCommand = nullptr;
    std::filesystem::remove(path);
}

void BM_UpdateFourMegabytes(benchmark::State& state)
{
    RunUpdate(state, false);
}
BENCHMARK(BM_UpdateFourMegabytes)->Unit(benchmark::kMicrosecond);

void BM_UpdateFourMegabytesThroughTheAlignedCopy(benchmark::State& state)
{
    RunUpdate(state, true);
}
BENCHMARK(BM_UpdateFourMegabytesThroughTheAlignedCopy)->Unit(benchmark::kMicrosecond);

// Reading the file and downloading it once, with the peak heap use of both.
void BM_LoadAndUpdatePeakMemory(benchmark::State& state)
{
    const std::string path = WriteFirmwareFile();
    const uint64_t fileSize = std::filesystem::file_size(path);
    CSimTransport transport(std::vector<CSimDrive>{CSimDrive()});
    transport.Drive(0).Loader().keepReceivedBytes = false;
    CCdCommand command(&transport);
    g_pCommand = &command;
    CDriveInfo drive = FirstDrive();

    size_t worstAboveFile = 0;
    for (auto _ : state) {
        transport.ClearLog();
        const size_t before = g_heapInUse;
        g_heapPeak = before;
        {
            CUpdater updater(CUpdater::kWriteBuffer);
            updater.SetDrive(drive);
            updater.SetImage(new CZvpImage(CString(path.c_str())));
            updater.SetDownloadFlag6(1);
            if (!updater.Update()) {
                state.SkipWithError("the drive did not take the download");
                break;
            }
        }
        const size_t peak = g_heapPeak - before;
        const size_t aboveFile = peak > fileSize ? static_cast<size_t>(peak - fileSize) : 0;
        if (aboveFile > worstAboveFile)
            worstAboveFile = aboveFile;
    }
    state.counters["file_bytes"] = static_cast<double>(fileSize);
    state.counters["peak_above_file_bytes"] = static_cast<double>(worstAboveFile);
    g_pCommand = nullptr;
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadAndUpdatePeakMemory)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
