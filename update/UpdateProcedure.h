// The device side of a firmware update, behind the updater: the readiness
// test and the hand-over of the drive here, the download in the procedures
// derived from it. Every command goes through g_pCommand; a refusal that is
// not absorbed reaches the caller as CCdCommandError.
#pragma once

#include "catalogue/DriveInfo.h"
#include "framework/Types.h"

class CDownloadObserver;
class CZvpImage;

class CUpdateProcedure {
public:
    virtual ~CUpdateProcedure() {}

    // The download; TRUE when the drive took every command.
    virtual BOOL Update() = 0;
    // TRUE when the drive holds no disc and its tray is closed; the medium
    // is then locked. FALSE for a disc or an open tray. An event answer
    // without a media event, or one that stops before the media status,
    // counts as a refused event request, and MODE SENSE decides: a header
    // that stops before the medium type is no closed, empty drive. Its
    // CCdCommandError is thrown when the drive refuses it as well. Only
    // the bytes that arrived are read of either answer.
    virtual BOOL CheckReady();
    virtual BOOL Finish() { return TRUE; }
    // Takes over image (deleting the one held before).
    virtual void SetImage(CZvpImage* image) = 0;
    // Copies the record and selects its drive; the result of the selection.
    virtual BOOL SetDrive(const CDriveInfo& drive);
    virtual void SetDownloadFlag7(int flag) = 0;
    virtual void SetDownloadFlag6(int flag) = 0;
    // Told of every step of the download from now on (not owned); null, as
    // from construction, for none.
    void SetObserver(CDownloadObserver* observer) { m_pObserver = observer; }

    // After a download that failed, or a readiness test that a caller ends
    // there, once it had locked the medium: ALLOW MEDIUM REMOVAL, once, its
    // own failure ignored, so that a drive left unchanged does not keep its
    // tray locked until Windows restarts. Does nothing when no lock was sent
    // since the last release.
    void ReleaseMedium();

    // The procedure's own copy of the selected drive's record; of it the
    // readiness test uses the device index and the loading mechanism.
    CDriveInfo m_drive;

protected:
    CDownloadObserver* m_pObserver = nullptr;

private:
    bool m_bMediumLocked = false;  // the readiness test sent the lock
};
