// What building one pass-through request costs the program: zeroing the 80
// bytes and filling them from the packet, as the Windows transport does
// before every command. A drive takes milliseconds per command; this must
// stay far below that.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "device/PassThroughRequest.h"
#include "device/Transport.h"

namespace {

// Argument: the packet length (6, 10 or 12); the packet is a WRITE BUFFER
// mode 6 with a 32 KiB block, cut to that length.
void BM_FillPassThroughRequest(benchmark::State& state)
{
    const uint8_t packet[12] = {0x3B, 0x06, 0x01, 0, 0, 0, 0x00, 0x80, 0x00, 0xC0, 0, 0};
    const int packetLength = static_cast<int>(state.range(0));
    std::vector<uint8_t> block(32 * 1024);
    // The Windows build is 32-bit: the address field holds the pointer
    // whole there; here it only has to travel.
    const uint32_t bufferAddress =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block.data()));
    const PassThroughAddress address = {0, 1, 0};

    PassThroughRequest request;
    for (auto _ : state) {
        const bool filled = FillPassThroughRequest(request, kDataOut, packet, packetLength,
                                                   bufferAddress, 32 * 1024, 10, address);
        benchmark::DoNotOptimize(filled);
        benchmark::DoNotOptimize(&request);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillPassThroughRequest)->Arg(6)->Arg(10)->Arg(12);

}  // namespace
