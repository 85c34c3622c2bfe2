/*
 * Builds the entries from a table and narrows a copy of them, first by drive, then by image. The
 * full list stays as built, so each drive selection can start afresh from it. The walk, MatchImage
 * and the download flags all depend on one shared position in the candidates, which every
 * narrowing moves to the last one left.
 */
#include "catalogue/EntryList.h"

CEntryList::CEntryList() : CEntryList(g_entryTable)
{
}

CEntryList::CEntryList(const ENTRY_ROW* table)
{
    Build(table);
    m_candidates = m_entries;
    MakeLastCurrent();
}

void CEntryList::Build(const ENTRY_ROW* table)
{
    m_candidates.clear();
    // Stays FALSE if a malformed row makes the loop return early.
    m_bUsable = FALSE;
    // A malformed row ends the build; the entries before it stay.
    for (const ENTRY_ROW* row = table; row->pszFileName != nullptr; ++row) {
        CEntry entry(*row);
        if (!entry.IsWellFormed())
            return;
        m_entries.push_back(entry);
    }
    m_bUsable = TRUE;
}

BOOL CEntryList::IsSupported(const CDriveInfo& drive) const
{
    for (const CEntry& entry : m_entries) {
        if (entry.IsWellFormed() && entry.MatchDrive(drive))
            return TRUE;
    }
    return FALSE;
}

template <typename Keep>
void CEntryList::NarrowCandidates(Keep keep)
{
    std::vector<CEntry> kept;
    // The shared position doubles as the loop counter, so it ends past the last candidate and
    // refers to the old list until MakeLastCurrent sets it again.
    for (m_nCurrentEntry = 0; m_nCurrentEntry < m_candidates.size(); ++m_nCurrentEntry) {
        const CEntry& candidate = m_candidates[m_nCurrentEntry];
        if (candidate.IsWellFormed() && keep(candidate))
            kept.push_back(candidate);
    }
    m_candidates.swap(kept);
    MakeLastCurrent();
}

void CEntryList::SelectDrive(CDriveInfo drive)
{
    m_candidates = m_entries;
    // Stored before narrowing, because the filter reads m_currentDrive and not the parameter.
    m_currentDrive = drive;
    NarrowCandidates([this](const CEntry& entry) { return entry.MatchDrive(m_currentDrive) != FALSE; });
}

CString CEntryList::GetFirstFileName()
{
    m_nCurrentEntry = 0;
    const CEntry* entry = GetCurrentEntry();
    return entry != nullptr ? entry->GetFileName() : CString();
}

CString CEntryList::GetNextFileName()
{
    // Stopping at the size keeps repeated calls past the end from moving the position further.
    if (m_nCurrentEntry < m_candidates.size())
        ++m_nCurrentEntry;
    const CEntry* entry = GetCurrentEntry();
    return entry != nullptr ? entry->GetFileName() : CString();
}

BOOL CEntryList::MatchImage(const CFirmwareImage& image) const
{
    const CEntry* entry = GetCurrentEntry();
    return m_bUsable && entry != nullptr ? entry->MatchImage(image) : FALSE;
}

void CEntryList::SelectImage(const CFirmwareImage& image)
{
    m_bUsable = FALSE;
    NarrowCandidates([&image](const CEntry& entry) { return entry.MatchImage(image) != FALSE; });
    // With both rows of g_entryTable still candidates, an image that fits their identical new
    // patterns leaves two, so the list is not usable; after SelectDrive has left one, the same
    // image settles it.
    if (m_candidates.size() == 1)
        m_bUsable = TRUE;
}

int CEntryList::GetDownloadFlag6() const
{
    const CEntry* entry = GetCurrentEntry();
    return entry != nullptr ? entry->GetDownloadFlag6() : 0;
}

int CEntryList::GetDownloadFlag7() const
{
    const CEntry* entry = GetCurrentEntry();
    return entry != nullptr ? entry->GetDownloadFlag7() : 0;
}

const CEntry* CEntryList::GetCurrentEntry() const
{
    return m_nCurrentEntry < m_candidates.size() ? &m_candidates[m_nCurrentEntry] : nullptr;
}
