// The download with WRITE BUFFER: mode 4 with the file's header block, mode 6
// once per whole data block, mode 7 to save. Every block goes to the drive
// straight from the image's buffer.
#pragma once

#include <cstdint>

#include "update/UpdateProcedure.h"

class CWriteBufferProcedure : public CUpdateProcedure {
public:
    ~CWriteBufferProcedure() override;

    // FALSE, with nothing sent, without an image or for one that fails its
    // check (Verify: among others a data or block size of 0); FALSE when
    // something other than a drive's refusal ends the download. A refused command ends it at once: its CCdCommandError goes
    // to the caller unchanged and the time-out stays as it was for it.
    BOOL Update() override;
    void SetImage(CZvpImage* image) override;
    void SetDownloadFlag7(int flag) override { m_nDownloadFlag7 = flag; }
    void SetDownloadFlag6(int flag) override { m_nDownloadFlag6 = flag; }

    // Bit 7 from flag 7, bit 6 from flag 6: the vendor-specific bits of the
    // control byte, which the drive's firmware loader interprets.
    void MakeControlByte();

    uint8_t m_control = 0;
    int m_nDownloadFlag6 = 0;
    int m_nDownloadFlag7 = 0;
    CZvpImage* m_pImage = nullptr;

private:
    void DownloadHeader();
    void DownloadBlock(int index, uint32_t blockSize);
    void SaveMicrocode();
};
