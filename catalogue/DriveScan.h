// The drive scan: finds the drives of the command device's list, identifies
// each with INQUIRY (vendor form and standard form) and GET CONFIGURATION,
// and keeps those that the entry list supports.
#pragma once

#include <vector>

#include "catalogue/DriveInfo.h"
#include "catalogue/EntryList.h"
#include "device/CdCommand.h"

// Empties drives, rescans the command device's list and appends a record for
// every supported drive, in list order. A drive that cannot be selected or
// fails either INQUIRY is left out; one whose GET CONFIGURATION fails is kept
// with loading mechanism 1 (tray). Returns 1 when a drive was kept, else 0.
// Leaves the last device that was tried selected.
int ScanDrives(CCdCommand& command, CEntryList& entries, std::vector<CDriveInfo>& drives);
