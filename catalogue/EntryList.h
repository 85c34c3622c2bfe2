// The entry list: the entries built from a table at start-up, and the
// narrowing list of candidates that the main dialog walks while it looks for
// the firmware file of the selected drive.
//
// Only the user-interface thread uses the list.
#pragma once

#include <cstddef>
#include <vector>

#include "catalogue/DriveInfo.h"
#include "catalogue/Entry.h"
#include "catalogue/FirmwareImage.h"
#include "framework/CString.h"
#include "framework/Types.h"

class CEntryList {
public:
    // Builds the list from g_entryTable.
    CEntryList();
    // Builds the list from table, which ends at its first row whose file name
    // is null and must outlive the construction only.
    explicit CEntryList(const ENTRY_ROW* table);
    virtual ~CEntryList() {}

    // 1 after a successful build, 0 when a row was not well formed;
    // afterwards rewritten by every SelectImage.
    BOOL IsUsable() const { return m_bUsable; }

    // TRUE when some entry, well formed, matches the drive. Every entry is
    // consulted, not only the candidates of an earlier selection, so a scan
    // after "Back" still lists drives of the other firmware family. Changes
    // neither the candidates nor the current entry.
    BOOL IsSupported(const CDriveInfo& drive) const;

    // Starts again from all entries: the candidates become the well-formed
    // entries that match the drive, the last of them current. The drive is
    // kept as m_currentDrive. IsUsable is not touched.
    void SelectDrive(CDriveInfo drive);

    // The walk over the candidates' file names: the first candidate becomes
    // current and its name is returned; each next call moves to the next
    // candidate. An empty name once past the last (and for every later call),
    // the current entry then past the last as well.
    CString GetFirstFileName();
    CString GetNextFileName();

    // FALSE while the list is not usable or has no current entry; otherwise
    // whether the current entry accepts the image's header texts.
    BOOL MatchImage(const CFirmwareImage& image) const;

    // Keeps the well-formed candidates that accept the image, the last of
    // them current. Usable exactly when one remains; otherwise MatchImage
    // answers FALSE until a later SelectImage settles the list.
    void SelectImage(const CFirmwareImage& image);

    // The download flags of the current entry; 0 when there is none.
    int GetDownloadFlag6() const;
    int GetDownloadFlag7() const;

    // The current entry: null when there is none (no candidate, or a walk
    // went past the last).
    const CEntry* GetCurrentEntry() const;

    // Every entry built, in table order; the entries still in question; the
    // drive of the last SelectDrive (empty before).
    const std::vector<CEntry>& GetEntries() const { return m_entries; }
    const std::vector<CEntry>& GetCandidates() const { return m_candidates; }
    const CDriveInfo& GetCurrentDrive() const { return m_currentDrive; }

private:
    CDriveInfo m_currentDrive;         // the drive of the last SelectDrive; empty before
    BOOL m_bUsable = FALSE;
    std::vector<CEntry> m_entries;     // every entry built, in table order
    std::vector<CEntry> m_candidates;  // the entries still in question
    // Position of the current entry in m_candidates; m_candidates.size()
    // when there is none. A position, not a pointer, so it survives every
    // reallocation of the candidates.
    size_t m_nCurrentEntry = 0;

    void Build(const ENTRY_ROW* table);
    // Keeps, in order, the well-formed candidates that keep() accepts, and
    // makes the last of them current.
    template <typename Keep>
    void NarrowCandidates(Keep keep);
    void MakeLastCurrent() { m_nCurrentEntry = m_candidates.empty() ? 0 : m_candidates.size() - 1; }
};
