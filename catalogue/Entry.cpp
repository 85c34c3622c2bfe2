/*
 * Turns one table row into an entry, judges its strings once in the constructor, and later
 * compares its patterns with the three texts of a drive or of an image. Both comparisons go
 * through one helper, so a pattern means the same on either side. Neither looks at the well-formed
 * flag, so a caller has to ask IsWellFormed first, as CEntryList does.
 */
#include "catalogue/Entry.h"

#include "catalogue/MatchPattern.h"

namespace {

bool FitsLimit(const CString& text, int limit)
{
    return text.GetLength() <= limit;
}

// Each value against its pattern, in order; the first failing pair decides.
bool MatchTriple(const CString& vendor, const CString& product, const CString& revision,
                 const CString& vendorPattern, const CString& productPattern,
                 const CString& revisionPattern)
{
    return MatchPattern(vendor, vendorPattern) && MatchPattern(product, productPattern) &&
           MatchPattern(revision, revisionPattern);
}

}  // namespace

CEntry::CEntry(const ENTRY_ROW& row)
    : m_strDriveVendor(row.pszDriveVendor),
      m_strDriveProduct(row.pszDriveProduct),
      m_strDriveRevision(row.pszDriveRevision),
      m_strFileName(row.pszFileName),
      m_strNewVendor(row.pszNewVendor),
      m_strNewProduct(row.pszNewProduct),
      m_strNewRevision(row.pszNewRevision),
      m_nDownloadFlag6(row.byDownloadFlag6),
      m_nDownloadFlag7(row.byDownloadFlag7)
{
    const CString* strings[] = {&m_strDriveVendor, &m_strDriveProduct, &m_strDriveRevision, &m_strFileName,
                                &m_strNewVendor,   &m_strNewProduct,   &m_strNewRevision};
    bool wellFormed = true;
    // An empty pattern would match everything in MatchPattern, so a row with a blank vendor must
    // not pass as well formed.
    for (const CString* text : strings)
        wellFormed = wellFormed && !text->IsEmpty();
    // The limits are inclusive: the revision pattern "0.9A" has 4 bytes and just fits, a fifth
    // would make the entry malformed.
    wellFormed = wellFormed && FitsLimit(m_strDriveVendor, kEntryVendorLimit) &&
                 FitsLimit(m_strDriveProduct, kEntryProductLimit) &&
                 FitsLimit(m_strDriveRevision, kEntryRevisionLimit) &&
                 FitsLimit(m_strFileName, kEntryFileNameLimit) &&
                 FitsLimit(m_strNewVendor, kEntryVendorLimit) &&
                 FitsLimit(m_strNewProduct, kEntryProductLimit) &&
                 FitsLimit(m_strNewRevision, kEntryRevisionLimit);
    m_bWellFormed = wellFormed ? TRUE : FALSE;
}

BOOL CEntry::MatchDrive(const CDriveInfo& drive) const
{
    // With the revision pattern "D.A?" a drive at "D.A7" matches, while "D.B7" fails at its third
    // byte.
    return MatchTriple(drive.GetVendor(), drive.GetProduct(), drive.GetRevision(), m_strDriveVendor,
                       m_strDriveProduct, m_strDriveRevision)
               ? TRUE
               : FALSE;
}

BOOL CEntry::MatchImage(const CFirmwareImage& image) const
{
    return MatchTriple(image.GetVendor(), image.GetProduct(), image.GetRevision(), m_strNewVendor,
                       m_strNewProduct, m_strNewRevision)
               ? TRUE
               : FALSE;
}
