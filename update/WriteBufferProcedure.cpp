#include "update/WriteBufferProcedure.h"

#include <algorithm>
#include <cstring>

#include "catalogue/ZvpImage.h"
#include "device/CdCommand.h"
#include "update/DownloadObserver.h"

namespace {
constexpr int kCommandSeconds = 10;
constexpr int kSaveSeconds = 90;  // the drive writes its flash memory

// The aligned buffer starts on a page, so that a request may fill all the
// pages it spans, and further on the smallest power of two that clears
// every bit of the mask (adapters report 2^n - 1; some report a page size,
// 4096, for a page). A mask that asks for more than this is not met.
constexpr uintptr_t kLargestCopyAlignment = 0x10000;

uintptr_t CopyAlignment(uint32_t mask)
{
    uintptr_t alignment = CAdapterLimits::kPageSize;
    while ((mask & (alignment - 1)) != mask && alignment < kLargestCopyAlignment)
        alignment *= 2;
    return alignment;
}

uintptr_t AddressOf(const void* data)
{
    return reinterpret_cast<uintptr_t>(data);
}
}  // namespace

CWriteBufferProcedure::~CWriteBufferProcedure()
{
    delete m_pImage;
}

void CWriteBufferProcedure::SetImage(CZvpImage* image)
{
    if (image != m_pImage)
        delete m_pImage;
    m_pImage = image;
}

void CWriteBufferProcedure::MakeControlByte()
{
    const uint8_t flag7 = static_cast<uint8_t>(m_nDownloadFlag7);
    const uint8_t flag6 = static_cast<uint8_t>(m_nDownloadFlag6);
    m_control = static_cast<uint8_t>(((flag7 << 1) | flag6) << 6);
}

BOOL CWriteBufferProcedure::Update()
{
    BOOL updated = FALSE;
    try {
        updated = Download();
    } catch (...) {
        ReleaseMedium();
        throw;
    }
    if (!updated)
        ReleaseMedium();
    return updated;
}

BOOL CWriteBufferProcedure::Download()
{
    // Only an image that passes its own check goes out: then every block lies
    // in it, the count fits an int and each length fits its command.
    if (m_pImage == nullptr || !m_pImage->Verify())
        return FALSE;
    const ZvpGeometry geometry = m_pImage->GetGeometry();
    const uint32_t blockSize = geometry.blockSize;
    const int count = static_cast<int>(geometry.BlockCount());
    MakeControlByte();

    try {
        // A download that starts must be able to finish: a drive whose
        // header block was taken waits in download mode for the rest.
        if (!PlanBlocks(count, blockSize))
            return FALSE;
        g_pCommand->SetTimeout(kCommandSeconds);
        if (m_pObserver != nullptr)
            m_pObserver->OnStart(count, blockSize);
        DownloadHeader();
        for (int i = 0; i < count; ++i) {
            DownloadBlock(i, blockSize);
            if (m_pObserver != nullptr)
                m_pObserver->OnBlock(i);
        }
        g_pCommand->SetTimeout(kSaveSeconds);
        if (m_pObserver != nullptr)
            m_pObserver->OnSaving();
        SaveMicrocode();
        g_pCommand->SetTimeout(kCommandSeconds);
    } catch (const CCdCommandError&) {
        throw;
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

bool CWriteBufferProcedure::PlanBlocks(int count, uint32_t blockSize)
{
    m_limits = CAdapterLimits();
    m_bLimitsKnown = g_pCommand->GetAdapterLimits(m_limits) != FALSE;
    m_pAligned = nullptr;
    if (!m_bLimitsKnown)
        return true;  // as ever: every block straight from the image

    // A block that one request cannot carry from where it lies goes from
    // the aligned buffer, if a request can carry it from there.
    const uintptr_t alignment = CopyAlignment(m_limits.m_alignmentMask);
    const bool copyAligned = (m_limits.m_alignmentMask & (alignment - 1)) == m_limits.m_alignmentMask;
    uint32_t largestCopy = 0;
    const auto fits = [&](const uint8_t* data, uint32_t length) {
        if (GoesStraight(data, length))
            return true;
        largestCopy = std::max(largestCopy, length);
        return copyAligned && length <= m_limits.LargestTransfer(alignment);
    };
    if (!fits(m_pImage->GetHeaderBlock(), m_pImage->GetHeaderBlockLength()))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!fits(m_pImage->GetBlockData(i), blockSize))
            return false;
    }
    if (largestCopy != 0) {
        m_copy.assign(largestCopy + alignment - 1, 0);
        const uintptr_t start = AddressOf(m_copy.data());
        m_pAligned = m_copy.data() + (alignment - start % alignment) % alignment;
    }
    return true;
}

bool CWriteBufferProcedure::GoesStraight(const uint8_t* data, uint32_t length) const
{
    return !m_bLimitsKnown || m_limits.Carries(AddressOf(data), length);
}

uint8_t* CWriteBufferProcedure::Outgoing(uint8_t* data, uint32_t length)
{
    if (m_pAligned == nullptr || GoesStraight(data, length))
        return data;
    std::memcpy(m_pAligned, data, length);
    return m_pAligned;
}

void CWriteBufferProcedure::DownloadHeader()
{
    const uint16_t length = m_pImage->GetHeaderBlockLength();
    g_pCommand->WriteBufferMode4(Outgoing(m_pImage->GetHeaderBlock(), length), length, m_control);
}

void CWriteBufferProcedure::DownloadBlock(int index, uint32_t blockSize)
{
    g_pCommand->WriteBufferMode6(Outgoing(m_pImage->GetBlockData(index), blockSize), blockSize, index,
                                 m_control);
}

void CWriteBufferProcedure::SaveMicrocode()
{
    g_pCommand->WriteBufferMode7(m_control);
}
