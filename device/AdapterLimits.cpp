/*
 * Turns the adapter's reported limits into a byte limit for one buffer address.
 */
#include "device/AdapterLimits.h"

#include <algorithm>

uint64_t CAdapterLimits::LargestTransfer(uintptr_t address) const
{
    uint64_t largest = UINT64_MAX;
    if (m_nMaximumTransferLength != 0)
        largest = m_nMaximumTransferLength;
    if (m_nMaximumPhysicalPages != 0) {
        const bool pageAligned = address % kPageSize == 0;
        const uint64_t pages = pageAligned ? m_nMaximumPhysicalPages : m_nMaximumPhysicalPages - 1u;
        // With 17 pages, an aligned buffer gets 69632 bytes and any other 65536; with 1 page, an
        // unaligned buffer gets 0.
        largest = std::min<uint64_t>(largest, pages * kPageSize);
    }
    return largest;
}

bool CAdapterLimits::Carries(uintptr_t address, uint32_t length) const
{
    return IsAligned(address) && length <= LargestTransfer(address);
}
