// What a front end may follow of a WRITE BUFFER download as it goes: an
// optional addition to the procedure (CUpdater::SetObserver). Without one
// the download runs exactly as ever; the main dialog sets none, its bar
// moves by time.
#pragma once

#include <cstdint>

class CDownloadObserver {
public:
    virtual ~CDownloadObserver() {}
    // Before the header block: the data blocks to come and their size.
    virtual void OnStart(int blocks, uint32_t blockSize) = 0;
    // The drive took data block index (0 first).
    virtual void OnBlock(int index) = 0;
    // Before the save (mode 7), which may take up to its own time-out.
    virtual void OnSaving() = 0;
};
