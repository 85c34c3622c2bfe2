// What the main dialog holds for an update: one procedure, to which every
// call is forwarded. The updater owns the procedure, and through it the
// firmware image handed over.
#pragma once

#include "catalogue/DriveInfo.h"
#include "framework/Types.h"

class CUpdateProcedure;
class CZvpImage;

class CUpdater {
public:
    static constexpr int kWriteBuffer = 1;

    // Kind 1 is the WRITE BUFFER download, the only one there is; with any
    // other kind the updater has no procedure and every call fails.
    explicit CUpdater(int kind);
    virtual ~CUpdater();

    CUpdater(const CUpdater&) = delete;
    CUpdater& operator=(const CUpdater&) = delete;

    BOOL SetDrive(const CDriveInfo& drive);
    void SetImage(CZvpImage* image);  // the updater owns it from now on
    void SetDownloadFlag6(int flag);
    void SetDownloadFlag7(int flag);
    BOOL CheckReady();  // may throw CCdCommandError
    // TRUE when the drive took the whole download; FALSE when nothing could
    // be sent or the download ended otherwise than by a refusal, which
    // arrives as CCdCommandError.
    BOOL Update();
    BOOL Finish();

private:
    CUpdateProcedure* m_pProcedure;
};
