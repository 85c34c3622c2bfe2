// The drive scan: finds the drives of the command device's list, identifies
// each with INQUIRY (vendor form and standard form) and GET CONFIGURATION,
// and keeps those that the entry list supports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogue/DriveInfo.h"
#include "catalogue/EntryList.h"
#include "device/CdCommand.h"

// The loading mechanism type in a GET CONFIGURATION answer of length bytes:
// bits 7-5 of byte 12 when the answer's first descriptor is Removable
// Medium (feature 0003h in bytes 8 and 9) and the answer holds byte 12, by
// its header's data length and by length alike; otherwise 1 (tray), as for a
// drive that reports nothing. A drive that ignores the request type answers
// with its profile list first, whose byte 12 is part of a profile number.
int ReadLoadingMechanism(const uint8_t* answer, size_t length);

// Selects device index of the command device's list and identifies the drive
// there into record, as the scan does for each: false when it cannot be
// selected or fails either INQUIRY. Whether the entry list supports it is
// the caller's question.
bool IdentifyDrive(CCdCommand& command, int index, CDriveInfo& record);

// Empties drives, rescans the command device's list and appends a record for
// every supported drive, in list order. Every answer is read only as far as
// the command device reports it arrived. A drive that cannot be selected or
// fails either INQUIRY is left out; one whose GET CONFIGURATION fails is kept
// with loading mechanism 1 (tray). Returns 1 when a drive was kept, else 0.
// Leaves the last device that was tried selected.
int ScanDrives(CCdCommand& command, CEntryList& entries, std::vector<CDriveInfo>& drives);
