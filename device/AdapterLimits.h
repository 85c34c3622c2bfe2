// What the adapter that a drive hangs on can carry in one request, as the
// system reports it: the largest transfer, the physical pages one data
// buffer may span, and the alignment a data buffer must have. Portable, so
// that a download can be judged against it in any build.
#pragma once

#include <cstdint>

class CAdapterLimits {
public:
    static constexpr uint32_t kPageSize = 4096;  // of the i686 systems the program runs on

    // The largest request can move this many bytes from a buffer at
    // address: the smaller of the transfer length and what the pages allow.
    // A page-aligned buffer may fill all its pages; any other may start
    // anywhere in its first page, so it is given one page less. A limit
    // reported as 0 is taken as not reported.
    uint64_t LargestTransfer(uintptr_t address) const;
    // Whether a buffer at address has every bit of the alignment mask clear.
    bool IsAligned(uintptr_t address) const { return (address & m_alignmentMask) == 0; }
    // Whether length bytes at address go in one request: aligned, and no
    // larger than LargestTransfer.
    bool Carries(uintptr_t address, uint32_t length) const;

    uint32_t m_nMaximumTransferLength = 0;  // bytes in one request
    uint32_t m_nMaximumPhysicalPages = 0;   // pages one data buffer may span
    uint32_t m_alignmentMask = 0;           // address bits that must be clear
};
