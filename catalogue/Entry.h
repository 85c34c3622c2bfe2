// One entry of the entry list: a drive identity and present firmware that
// the program may update, the firmware file to use, the identity that file's
// header must carry, and two flags for the download commands.
#pragma once

#include <cstdint>

#include "catalogue/DriveInfo.h"
#include "catalogue/FirmwareImage.h"
#include "framework/CString.h"
#include "framework/Types.h"

// One row of the compiled-in table. The strings are patterns for
// MatchPattern, except the file name, which the main dialog searches for in
// the current directory.
struct ENTRY_ROW {
    const char* pszDriveVendor;    // the drive's vendor identification
    const char* pszDriveProduct;   // the drive's product identification
    const char* pszDriveRevision;  // the drive's present firmware revision
    const char* pszFileName;       // null ends the table
    const char* pszNewVendor;      // the vendor text of the file's header
    const char* pszNewProduct;     // the product text of the file's header
    const char* pszNewRevision;    // the revision text of the file's header
    uint8_t byDownloadFlag7;       // 0 or 1: bit 7 of the download commands' control byte
    uint8_t byDownloadFlag6;       // 0 or 1: bit 6 of it
};

// The program's table: its rows, then a row whose file name is null.
extern const ENTRY_ROW g_entryTable[];

// Longest strings of a well-formed entry, in bytes; the shortest is 1.
constexpr int kEntryVendorLimit = 8;
constexpr int kEntryProductLimit = 16;
constexpr int kEntryRevisionLimit = 4;
constexpr int kEntryFileNameLimit = 260;

class CEntry {
public:
    // Copies the row's strings (a null one becomes empty) and flags, then
    // decides whether the entry is well formed.
    explicit CEntry(const ENTRY_ROW& row);
    virtual ~CEntry() {}

    // TRUE when every string holds 1 byte up to its limit.
    BOOL IsWellFormed() const { return m_bWellFormed; }
    // The drive's identity (its answer to INQUIRY with control byte 0x80)
    // against the drive patterns: vendor, product, revision, in this order.
    BOOL MatchDrive(const CDriveInfo& drive) const;
    // The image's header texts against the new-firmware patterns, in the
    // same order.
    BOOL MatchImage(const CFirmwareImage& image) const;
    CString GetFileName() const { return m_strFileName; }
    int GetDownloadFlag6() const { return m_nDownloadFlag6; }
    int GetDownloadFlag7() const { return m_nDownloadFlag7; }

    CString m_strDriveVendor;
    CString m_strDriveProduct;
    CString m_strDriveRevision;
    CString m_strFileName;
    CString m_strNewVendor;
    CString m_strNewProduct;
    CString m_strNewRevision;
    int m_nDownloadFlag6 = 0;
    int m_nDownloadFlag7 = 0;
    BOOL m_bWellFormed = FALSE;  // set once, at construction
};
