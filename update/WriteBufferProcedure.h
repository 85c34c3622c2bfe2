// The download with WRITE BUFFER: mode 4 with the file's header block, mode 6
// once per whole data block, mode 7 to save. Every block goes to the drive
// straight from the image's buffer, unless the adapter's limits say that one
// request cannot carry it from where it lies there (an alignment it misses,
// more pages than a request may span); then it goes from one aligned copy.
#pragma once

#include <cstdint>
#include <vector>

#include "device/AdapterLimits.h"
#include "update/UpdateProcedure.h"

class CWriteBufferProcedure : public CUpdateProcedure {
public:
    ~CWriteBufferProcedure() override;

    // FALSE, with nothing sent, without an image or for one that fails its
    // check (Verify: among others a data or block size of 0), and when the
    // adapter behind the drive reports limits that one of the blocks does
    // not fit in one request; FALSE when something other than a drive's
    // refusal ends the download. A refused command ends it at once: its
    // CCdCommandError goes to the caller unchanged and the time-out stays as
    // it was for it. After every failure the medium that the readiness test
    // locked is released again (ReleaseMedium), before the result or the
    // error reaches the caller.
    BOOL Update() override;
    void SetImage(CZvpImage* image) override;
    void SetDownloadFlag7(int flag) override { m_nDownloadFlag7 = flag; }
    void SetDownloadFlag6(int flag) override { m_nDownloadFlag6 = flag; }

    // Bit 7 from flag 7, bit 6 from flag 6: the vendor-specific bits of the
    // control byte, which the drive's firmware loader interprets.
    void MakeControlByte();
    // The control byte of every WRITE BUFFER, as MakeControlByte made it.
    uint8_t GetControl() const { return m_control; }

private:
    uint8_t m_control = 0;
    int m_nDownloadFlag6 = 0;
    int m_nDownloadFlag7 = 0;
    CZvpImage* m_pImage = nullptr;

    BOOL Download();
    // Reads the adapter's limits for the selected drive and decides where
    // each block goes out from: the image, or the aligned buffer for a
    // block that one request cannot carry from where it lies (its address
    // misses the alignment mask, or it spans more pages than a request may
    // from there). false when a block cannot go in one request from either;
    // true, with no copy planned, when the limits are not known.
    bool PlanBlocks(int count, uint32_t blockSize);
    // Whether length bytes at data go to the driver from where they lie.
    bool GoesStraight(const uint8_t* data, uint32_t length) const;
    // Where length bytes at data go to the driver from: data itself, or
    // the aligned buffer that they are copied into.
    uint8_t* Outgoing(uint8_t* data, uint32_t length);
    void DownloadHeader();
    void DownloadBlock(int index, uint32_t blockSize);
    void SaveMicrocode();

    bool m_bLimitsKnown = false;
    CAdapterLimits m_limits;
    std::vector<uint8_t> m_copy;  // holds the aligned buffer, allocated once a download
    uint8_t* m_pAligned = nullptr;  // inside m_copy, on a page or more (CopyAlignment)
};
