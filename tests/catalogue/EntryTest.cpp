/*
 * Checks a single entry, which is made from one table row and holds two sets of texts. The drive
 * texts are patterns for a drive's vendor-form identity, the new ones are patterns for the header
 * of an image. Most tests use one good row or a copy with a single field changed, so a differing
 * result points to that field.
 */
#include "catalogue/Entry.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/catalogue/CatalogueTestSupport.h"

namespace {

using catalogue_test::CTextImage;
using catalogue_test::Drive;

const ENTRY_ROW kRow = {"KELM", "RX-318K-P", "D.A?", "RX-318K-P_DAD.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1};

struct FieldLimit {
    // A pointer to a member lets one loop put its test strings into each text field of a row in
    // turn.
    const char* ENTRY_ROW::*field;
    const char* name;
    size_t longest;
};

const FieldLimit kLimits[] = {
    {&ENTRY_ROW::pszDriveVendor, "drive vendor", 8},    {&ENTRY_ROW::pszDriveProduct, "drive product", 16},
    {&ENTRY_ROW::pszDriveRevision, "drive revision", 4}, {&ENTRY_ROW::pszFileName, "file name", 260},
    {&ENTRY_ROW::pszNewVendor, "new vendor", 8},         {&ENTRY_ROW::pszNewProduct, "new product", 16},
    {&ENTRY_ROW::pszNewRevision, "new revision", 4},
};

TEST(Entry, IsWellFormedWhenEveryStringHoldsOneByteUpToItsLimit)
{
    for (const FieldLimit& limit : kLimits) {
        // Tries both edges of the allowed range. For a revision these are lengths 0, 1, 4 and 5,
        // of which only 1 and 4 are well formed.
        for (size_t length : {size_t(0), size_t(1), limit.longest, limit.longest + 1}) {
            const std::string text(length, 'A');
            ENTRY_ROW row = kRow;
            row.*limit.field = text.c_str();
            const bool expected = length >= 1 && length <= limit.longest;
            EXPECT_EQ(CEntry(row).IsWellFormed() != FALSE, expected) << limit.name << " of " << length << " bytes";
        }
        ENTRY_ROW row = kRow;
        // Building an entry from a null text must work and give a malformed entry.
        row.*limit.field = nullptr;
        EXPECT_FALSE(CEntry(row).IsWellFormed()) << "null " << limit.name;
    }
}

TEST(Entry, CopiesTheRowsStrings)
{
    char fileName[] = "FIRST.ZVP";
    ENTRY_ROW row = kRow;
    row.pszFileName = fileName;
    const CEntry entry(row);
    // Changes the caller's buffer after construction; an entry that kept the pointer would now
    // read XIRST.ZVP.
    fileName[0] = 'X';
    EXPECT_EQ(entry.GetFileName(), "FIRST.ZVP");
    EXPECT_EQ(entry.GetDownloadFlag6(), 1);
    EXPECT_EQ(entry.GetDownloadFlag7(), 0);
}

TEST(Entry, MatchesTheDrivesIdentityUnderControlByte80)
{
    const CEntry entry(kRow);
    EXPECT_TRUE(entry.MatchDrive(Drive("KELM", "RX-318K-P", "D.AB")));
    EXPECT_FALSE(entry.MatchDrive(Drive("KELM", "RX-318K-P", "0.9A")));
    EXPECT_FALSE(entry.MatchDrive(Drive("KELM", "RX-318K-Q", "D.AB")));
    EXPECT_FALSE(entry.MatchDrive(Drive("KELX", "RX-318K-P", "D.AB")));

    // The standard INQUIRY may report the same identity; only the other counts.
    CDriveInfo drive = Drive("OTHER", "DRIVE", "1.00");
    // Replaces only the standard answer, so the vendor form still says OTHER.
    drive.SetInquiry(catalogue_test::Inquiry("KELM", "RX-318K-P", "D.AB"));
    EXPECT_FALSE(entry.MatchDrive(drive));
}

TEST(Entry, MatchesTheImagesHeaderTexts)
{
    const CEntry entry(kRow);
    EXPECT_TRUE(entry.MatchImage(CTextImage("KELM", "RX-318K-P", "DAD")));
    EXPECT_TRUE(entry.MatchImage(CTextImage("KELM    ", "RX-318K-P       ", "DAD")));
    // The pattern has to match the beginning of the text, so extra characters pass, while the
    // shorter DA below fails.
    EXPECT_TRUE(entry.MatchImage(CTextImage("KELM", "RX-318K-P", "DADX")));
    EXPECT_FALSE(entry.MatchImage(CTextImage("KELM", "RX-318K-P", "DA")));
    EXPECT_FALSE(entry.MatchImage(CTextImage("KELM", "RX-318K", "DAD")));
    EXPECT_FALSE(entry.MatchImage(CTextImage("kelm", "RX-318K-P", "DAD")));
    EXPECT_FALSE(entry.MatchImage(CTextImage("", "", "")));
    // The drive's patterns play no part for an image.
    EXPECT_FALSE(entry.MatchImage(CTextImage("KELM", "RX-318K-P", "D.AB")));
}

}  // namespace
