/*
 * Checks how an entry list is built from a table of rows, narrowed to one drive and then to one
 * image, and walked by file name. SelectDrive picks the candidates anew from all entries,
 * SelectImage thins them out, and the walk moves the current entry through them. MatchImage and
 * the download flags go by that current entry. Whether the list is usable is a separate state,
 * which a malformed row or an ambiguous image clears. Drives and images are built in memory, so
 * the tests need neither a device nor a firmware file.
 */
#include "catalogue/EntryList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/catalogue/CatalogueTestSupport.h"

namespace {

using catalogue_test::CTextImage;
using catalogue_test::Drive;

const ENTRY_ROW kEnd = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0};

// A table of the given rows and the terminating row.
std::vector<ENTRY_ROW> Table(std::vector<ENTRY_ROW> rows)
{
    // Without this row the list would read past the vector, as it gets only a pointer and no
    // count. The rows merely point to their texts, so those must live until the list is built.
    rows.push_back(kEnd);
    return rows;
}

// Rows for one drive revision, told apart by file name, new revision and flags.
ENTRY_ROW Row(const char* fileName, const char* newRevision, uint8_t flag7 = 0, uint8_t flag6 = 0)
{
    // All these rows share the drive pattern D.A?, so selecting a D.AB drive keeps every one of
    // them, and only the image can tell them apart.
    return {"KELM", "RX-318K-P", "D.A?", fileName, "KELM", "RX-318K-P", newRevision, flag7, flag6};
}

std::vector<std::string> FileNames(const std::vector<CEntry>& entries)
{
    std::vector<std::string> names;
    for (const CEntry& entry : entries)
        names.push_back(entry.GetFileName().GetString());
    return names;
}

// Gives a missing current entry a text of its own, so that it cannot be confused with an empty
// file name.
std::string CurrentFileName(const CEntryList& list)
{
    const CEntry* current = list.GetCurrentEntry();
    return current != nullptr ? current->GetFileName().GetString() : "(none)";
}

TEST(EntryList, HoldsTheProgramsTwoRowsInTableOrder)
{
    // Pins the program's table to two rows before the loop below relies on that number.
    ASSERT_EQ(g_entryTable[2].pszFileName, nullptr);
    const CEntryList list;
    ASSERT_TRUE(list.IsUsable());
    ASSERT_EQ(list.GetEntries().size(), 2u);
    // The drive revision is the only text in which the two rows differ; both lead to the same file
    // and the same new identity.
    const char* const driveRevisions[] = {"D.A?", "0.9A"};
    for (size_t i = 0; i < 2; ++i) {
        const CEntry& entry = list.GetEntries()[i];
        EXPECT_EQ(entry.m_strDriveVendor, "KELM");
        EXPECT_EQ(entry.m_strDriveProduct, "RX-318K-P");
        EXPECT_EQ(entry.m_strDriveRevision, driveRevisions[i]);
        EXPECT_EQ(entry.m_strFileName, "RX-318K-P_DAD.ZVP");
        EXPECT_EQ(entry.m_strNewVendor, "KELM");
        EXPECT_EQ(entry.m_strNewProduct, "RX-318K-P");
        EXPECT_EQ(entry.m_strNewRevision, "DAD");
        EXPECT_EQ(entry.GetDownloadFlag7(), 0);
        EXPECT_EQ(entry.GetDownloadFlag6(), 1);
        EXPECT_TRUE(entry.IsWellFormed());
    }
    // Built: all entries are candidates, the last current.
    EXPECT_EQ(list.GetCandidates().size(), 2u);
    // Compares addresses: the current entry is an element of the candidate vector, not of the full
    // entry list. Anything that rebuilds the candidates can therefore invalidate a pointer
    // obtained earlier.
    EXPECT_EQ(list.GetCurrentEntry(), &list.GetCandidates()[1]);
}

TEST(EntryList, BuildStopsAtTheFirstMalformedRow)
{
    // These strings are named variables because the rows keep pointers into them; temporaries
    // would be gone before the lists are built.
    const std::string vendor8(8, 'V'), fileName260(260, 'F'), revision5(5, 'R');
    ENTRY_ROW longest = Row(fileName260.c_str(), "DAD");
    longest.pszDriveVendor = vendor8.c_str();
    ENTRY_ROW longRevision = Row("B.ZVP", "DAD");
    // Five characters are one more than a drive revision may have, which makes this the malformed
    // row of the cases below.
    longRevision.pszDriveRevision = revision5.c_str();
    ENTRY_ROW junkEnd = {"x", "y", "z", nullptr, "n", "m", "o", 1, 1};  // only the file name ends a table

    struct BuildCase {
        const char* name;
        std::vector<ENTRY_ROW> table;
        bool usable;
        std::vector<std::string> entries;
    };
    // A null file name ends the table normally, whereas an empty one is a malformed row. After a
    // malformed row the list is unusable, but the entries read before it stay, as {"A.ZVP"} shows.
    const BuildCase cases[] = {
        {"empty table", Table({}), true, {}},
        {"terminator with other fields set", {Row("A.ZVP", "DAD"), junkEnd}, true, {"A.ZVP"}},
        {"strings at their upper limits", Table({longest}), true, {fileName260}},
        {"5-character drive revision", Table({longRevision}), false, {}},
        {"empty file name after a good row", Table({Row("A.ZVP", "DAD"), Row("", "DAD")}), false, {"A.ZVP"}},
        {"good rows after a bad one are not read",
         Table({Row("A.ZVP", "DAD"), longRevision, Row("C.ZVP", "DAD")}), false, {"A.ZVP"}},
    };
    for (const BuildCase& c : cases) {
        const CEntryList list(c.table.data());
        EXPECT_EQ(list.IsUsable() != FALSE, c.usable) << c.name;
        EXPECT_EQ(FileNames(list.GetEntries()), c.entries) << c.name;
        EXPECT_EQ(FileNames(list.GetCandidates()), c.entries) << c.name;
    }
}

TEST(EntryList, WithoutEntriesSupportsNothingAndWalksNothing)
{
    // A table without rows is well formed, so the calls below meet a usable list that simply has
    // no current entry. They must answer with empty names, refusals and zero flags.
    const std::vector<ENTRY_ROW> table = Table({});
    CEntryList list(table.data());
    EXPECT_FALSE(list.IsSupported(Drive("KELM", "RX-318K-P", "D.AB")));
    list.SelectDrive(Drive("KELM", "RX-318K-P", "D.AB"));
    EXPECT_EQ(list.GetFirstFileName(), "");
    EXPECT_EQ(list.GetNextFileName(), "");
    EXPECT_FALSE(list.MatchImage(CTextImage("KELM", "RX-318K-P", "DAD")));
    EXPECT_EQ(list.GetDownloadFlag6(), 0);
    EXPECT_EQ(list.GetDownloadFlag7(), 0);
}

TEST(EntryList, SelectDriveKeepsTheEntriesOfTheDrivesFirmwareFamily)
{
    struct DriveCase {
        const char* vendor;
        const char* product;
        const char* revision;
        std::vector<std::string> driveRevisions;  // of the candidates left
    };
    // The question mark stands for any one character, so D.AB and D.A1 both fit D.A?. Letter case
    // counts. RX-318K fails because its field continues with blanks where the pattern has -P.
    const DriveCase cases[] = {
        {"KELM", "RX-318K-P", "D.AB", {"D.A?"}},
        {"KELM", "RX-318K-P", "D.A1", {"D.A?"}},
        {"KELM", "RX-318K-P", "0.9A", {"0.9A"}},
        {"KELM", "RX-318K-P", "1.00", {}},
        {"KELM", "RX-318K-PX", "D.AB", {"D.A?"}},  // a longer product still starts with the pattern
        {"kelm", "RX-318K-P", "D.AB", {}},
        {"KELM", "RX-318K", "D.AB", {}},
    };
    // One list serves all cases. The drive with revision 1.00 leaves no candidate, and the next
    // one finds its entry again, which shows that each selection starts from the full list.
    CEntryList list;
    for (const DriveCase& c : cases) {
        list.SelectDrive(Drive(c.vendor, c.product, c.revision));
        std::vector<std::string> revisions;
        for (const CEntry& entry : list.GetCandidates())
            revisions.push_back(entry.m_strDriveRevision.GetString());
        EXPECT_EQ(revisions, c.driveRevisions) << c.revision;
        // The drive is remembered even when no entry fits it.
        EXPECT_EQ(list.GetCurrentDrive().GetRevision(), Drive(c.vendor, c.product, c.revision).GetRevision());
        const CString expectedName = c.driveRevisions.empty() ? "" : "RX-318K-P_DAD.ZVP";
        EXPECT_EQ(list.GetFirstFileName(), expectedName) << c.revision;
        EXPECT_EQ(list.GetNextFileName(), "") << c.revision;
    }
}

TEST(EntryList, WalkVisitsEveryCandidateOnceAndJudgesImagesByTheOneWalked)
{
    // The 0.9A row stands between the matching ones, so the walk has to pass from B to C without
    // stopping at X.
    const std::vector<ENTRY_ROW> table =
        Table({Row("A.ZVP", "AAA"), Row("B.ZVP", "BBB"),
               {"KELM", "RX-318K-P", "0.9A", "X.ZVP", "KELM", "RX", "XXX", 0, 0},  // another drive revision
               Row("C.ZVP", "CCC")});
    CEntryList list(table.data());
    list.SelectDrive(Drive("KELM", "RX-318K-P", "D.AB"));
    ASSERT_EQ(FileNames(list.GetCandidates()), (std::vector<std::string>{"A.ZVP", "B.ZVP", "C.ZVP"}));
    EXPECT_EQ(CurrentFileName(list), "C.ZVP");  // the last candidate after a selection

    const CTextImage imageB("KELM", "RX-318K-P", "BBB");
    struct Step {
        const char* returned;
        const char* current;
        bool acceptsB;
    };
    // Image B is accepted only while B is the current entry, though B stays a candidate
    // throughout. Past the end there is no current entry, and asking for a further name changes
    // nothing.
    const Step steps[] = {
        {"A.ZVP", "A.ZVP", false}, {"B.ZVP", "B.ZVP", true}, {"C.ZVP", "C.ZVP", false},
        {"", "(none)", false},     {"", "(none)", false},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const CString name = i == 0 ? list.GetFirstFileName() : list.GetNextFileName();
        EXPECT_EQ(name, steps[i].returned) << "step " << i;
        EXPECT_EQ(CurrentFileName(list), steps[i].current) << "step " << i;
        // Asking about an image must not move the walk, or the next step would return a different
        // name.
        EXPECT_EQ(list.MatchImage(imageB) != FALSE, steps[i].acceptsB) << "step " << i;
    }
    // A new walk starts from the first again.
    EXPECT_EQ(list.GetFirstFileName(), "A.ZVP");
}

TEST(EntryList, SelectImageSettlesOnlyOnASingleAcceptingCandidate)
{
    // Each row has its own pair of flags, so the flags reveal which entry is current. Revision BBB
    // fits both BB? and BBB, while BBX fits only the first of them.
    const std::vector<ENTRY_ROW> table =
        Table({Row("A.ZVP", "AAA", 1, 0), Row("B.ZVP", "BB?", 0, 1), Row("C.ZVP", "BBB", 1, 1)});
    struct ImageCase {
        const char* revision;
        bool usable;
        std::vector<std::string> left;
        const char* current;
        int flag7, flag6;
    };
    const ImageCase cases[] = {
        {"AAA", true, {"A.ZVP"}, "A.ZVP", 1, 0},
        {"BBX", true, {"B.ZVP"}, "B.ZVP", 0, 1},
        {"BBB", false, {"B.ZVP", "C.ZVP"}, "C.ZVP", 1, 1},  // several: the last is current
        {"ZZZ", false, {}, "(none)", 0, 0},
    };
    for (const ImageCase& c : cases) {
        // Every case needs a new list, because an image that leaves none or several candidates
        // makes the list unusable and SelectDrive does not undo that.
        CEntryList list(table.data());
        list.SelectDrive(Drive("KELM", "RX-318K-P", "D.AB"));
        const CTextImage image("KELM", "RX-318K-P", c.revision);
        list.SelectImage(image);
        EXPECT_EQ(list.IsUsable() != FALSE, c.usable) << c.revision;
        EXPECT_EQ(FileNames(list.GetCandidates()), c.left) << c.revision;
        EXPECT_EQ(CurrentFileName(list), c.current) << c.revision;
        EXPECT_EQ(list.GetDownloadFlag7(), c.flag7) << c.revision;
        EXPECT_EQ(list.GetDownloadFlag6(), c.flag6) << c.revision;
        // Settled, the list accepts the image; unsettled, it accepts nothing.
        EXPECT_EQ(list.MatchImage(image) != FALSE, c.usable) << c.revision;
    }
}

TEST(EntryList, AnUnsettledListAcceptsNoImageUntilASelectImageSettlesIt)
{
    const std::vector<ENTRY_ROW> table = Table({Row("B.ZVP", "BB?"), Row("C.ZVP", "BBB")});
    CEntryList list(table.data());
    const CDriveInfo drive = Drive("KELM", "RX-318K-P", "D.AB");
    const CTextImage both("KELM", "RX-318K-P", "BBB"), onlyFirst("KELM", "RX-318K-P", "BBX");

    list.SelectDrive(drive);
    list.SelectImage(both);
    ASSERT_FALSE(list.IsUsable());

    // A new selection restores the candidates but not the usability.
    list.SelectDrive(drive);
    EXPECT_EQ(list.GetCandidates().size(), 2u);
    // Makes the BB? row current, which would accept BBX. The refusal that follows can only come
    // from the list still being unusable.
    list.GetFirstFileName();
    EXPECT_FALSE(list.MatchImage(onlyFirst));

    // An unusable list can still be narrowed: BBX leaves the first row alone, and that single
    // candidate makes the list usable again.
    list.SelectImage(onlyFirst);
    EXPECT_TRUE(list.IsUsable());
    EXPECT_TRUE(list.MatchImage(onlyFirst));
}

TEST(EntryList, ProgramsTableSettlesWithTheDownloadFlagsOfBit6)
{
    // Each revision reaches a different row of the program's table, and both must end with the
    // same file and flags.
    for (const char* revision : {"D.AB", "0.9A"}) {
        CEntryList list;
        list.SelectDrive(Drive("KELM", "RX-318K-P", revision));
        ASSERT_EQ(list.GetFirstFileName(), "RX-318K-P_DAD.ZVP");
        // The header texts carry their blank padding here, and the unpadded table texts must still
        // match them.
        const CTextImage image("KELM    ", "RX-318K-P       ", "DAD");
        ASSERT_TRUE(list.MatchImage(image)) << revision;
        list.SelectImage(image);
        EXPECT_TRUE(list.IsUsable()) << revision;
        EXPECT_EQ(list.GetCandidates().size(), 1u);
        EXPECT_EQ(list.GetDownloadFlag7(), 0);
        EXPECT_EQ(list.GetDownloadFlag6(), 1);
    }
}

TEST(EntryList, ScanAfterASelectionStillSupportsTheOtherFirmwareFamily)
{
    // The main dialog opened again after "Back" scans once more.
    CEntryList list;
    list.SelectDrive(Drive("KELM", "RX-318K-P", "D.AB"));
    list.SelectImage(CTextImage("KELM", "RX-318K-P", "DAD"));
    ASSERT_EQ(list.GetCandidates().size(), 1u);
    // Kept to compare the address later. It stays the same only if the support checks leave the
    // candidate vector alone.
    const CEntry* current = list.GetCurrentEntry();

    // The 0.9A entry is no longer among the candidates at this point, so this answer must come
    // from the full entry list.
    EXPECT_TRUE(list.IsSupported(Drive("KELM", "RX-318K-P", "0.9A")));
    EXPECT_TRUE(list.IsSupported(Drive("KELM", "RX-318K-P", "D.A7")));
    EXPECT_FALSE(list.IsSupported(Drive("KELM", "RX-318K-P", "1.00")));
    EXPECT_FALSE(list.IsSupported(Drive("KELM", "RX-318", "D.AB")));
    // The scan leaves the selection as it was.
    EXPECT_EQ(list.GetCandidates().size(), 1u);
    EXPECT_EQ(list.GetCurrentEntry(), current);
    EXPECT_TRUE(list.IsUsable());
}

}  // namespace
