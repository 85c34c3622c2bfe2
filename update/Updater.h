// What the main dialog holds for an update: one procedure, to which every
// call is forwarded. The updater owns the procedure, and through it the
// firmware image handed over.
#pragma once

#include <memory>

#include "catalogue/DriveInfo.h"
#include "framework/Types.h"

class CDownloadObserver;
class CUpdateProcedure;
class CZvpImage;

class CUpdater {
public:
    static constexpr int kWriteBuffer = 1;

    // Kind 1 is the WRITE BUFFER download, the only one there is; with any
    // other kind the updater has no procedure and every call fails (an image
    // handed over is still owned, until the next one or the end).
    explicit CUpdater(int kind);
    virtual ~CUpdater();

    CUpdater(const CUpdater&) = delete;
    CUpdater& operator=(const CUpdater&) = delete;

    BOOL SetDrive(const CDriveInfo& drive);
    // The updater owns image from now on; handing over the image it holds
    // already changes nothing.
    void SetImage(CZvpImage* image);
    void SetDownloadFlag6(int flag);
    void SetDownloadFlag7(int flag);
    BOOL CheckReady();  // may throw CCdCommandError
    // TRUE when the drive took the whole download; FALSE when nothing could
    // be sent or the download ended otherwise than by a refusal, which
    // arrives as CCdCommandError.
    BOOL Update();
    BOOL Finish();
    // Both passed to the procedure (CUpdateProcedure); nothing without one.
    void SetObserver(CDownloadObserver* observer);
    void ReleaseMedium();

private:
    CUpdateProcedure* m_pProcedure;
    // The image handed over while there is no procedure to take it.
    std::unique_ptr<CZvpImage> m_pUnclaimedImage;
};
