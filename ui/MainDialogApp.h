// What the main dialog's flow asks of the application: the drive scan, the
// drives it kept and the entry list. The application object implements it
// (app/UpdaterAppCore.h); the flow needs nothing else of it.
#pragma once

#include "catalogue/DriveInfo.h"
#include "catalogue/EntryList.h"

class CMainDialogApp {
public:
    virtual ~CMainDialogApp() {}

    // Scans the drives again: 1 when a supported drive was kept, else 0.
    virtual int ScanDrives() = 0;
    // The number of drives the last scan kept.
    virtual int GetDriveCount() const = 0;
    // A copy of the record at index; an empty record outside the list.
    virtual CDriveInfo GetDrive(int index) const = 0;
    // The entry list, which lives as long as the application.
    virtual CEntryList* GetEntryList() const = 0;
};
