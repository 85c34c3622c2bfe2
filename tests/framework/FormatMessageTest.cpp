/*
 * Checks CString's FormatMessage and FormatMessageList against a shared case table, then against
 * inserts that look like format text, refused formats, two-digit insert numbers and trailing
 * characters. A call replaces the whole string: with the result on success, with nothing on
 * refusal. Strings therefore often start as "previous", to show that old text does not survive.
 */
#include "framework/CString.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/framework/FormatMessageCases.h"

namespace {

// Takes the length from GetLength, so a stray NUL inside the result would count in the comparison
// instead of ending it.
std::string Bytes(const CString& s)
{
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

TEST(FormatMessage, FollowsTheWindowsFunction)
{
    for (const auto& c : format_message_cases::kCases) {
        CString s("previous");
        EXPECT_EQ(s.FormatMessage(c.format, "X", "Y", "Z"), c.ok) << c.format;
        EXPECT_EQ(Bytes(s), c.expected) << c.format;
    }
}

TEST(FormatMessage, CopiesInsertsUnchanged)
{
    CString s;
    // Only the format is converted: line breaks inside inserts gain no partner, and the % that
    // ends "50%" starts no escape.
    ASSERT_TRUE(s.FormatMessage("%1|%2|%3", "a\nb", "c\rd", "50%"));
    EXPECT_EQ(Bytes(s), "a\nb|c\rd|50%");
    ASSERT_TRUE(s.FormatMessage("%1", "%2"));
    EXPECT_EQ(s, "%2");
    ASSERT_TRUE(s.FormatMessage("Firmware update has been Failed.\r\n%1", ""));
    EXPECT_EQ(Bytes(s), "Firmware update has been Failed.\r\n");
    ASSERT_TRUE(s.FormatMessage("%1%1", CString("ab")));
    EXPECT_EQ(s, "abab");
}

TEST(FormatMessage, RefusesWhatWouldReadPastOrMisreadTheInserts)
{
    // Windows would read past its argument list, or take a string for a number.
    CString s("previous");
    EXPECT_FALSE(s.FormatMessage("%1!d!", "X"));
    EXPECT_TRUE(s.IsEmpty());
    s = "previous";
    EXPECT_FALSE(s.FormatMessage("%4", "X", "Y", "Z"));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_FALSE(s.FormatMessage("%12", "X", "Y"));  // insert twelve, not insert one and a 2
    EXPECT_FALSE(s.FormatMessage("No %1 drive found."));
}

TEST(FormatMessage, ReachesTwoDigitInserts)
{
    const char* inserts[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten", "eleven", "twelve"};
    CString s;
    // An insert number takes at most two digits, so "%123" is insert 12 followed by a plain 3.
    ASSERT_TRUE(s.FormatMessageList("%10|%123|%1", inserts, 12));
    EXPECT_EQ(s, "ten|twelve3|1");
}

TEST(FormatMessage, KeepsTrailingBlanksAndQuotes)
{
    CString s;
    ASSERT_TRUE(s.FormatMessage("ends with blank "));
    EXPECT_EQ(s, "ends with blank ");
    ASSERT_TRUE(s.FormatMessage("The firmware data file is not used for %1.\"", "RX-318K-P"));
    EXPECT_EQ(s, "The firmware data file is not used for RX-318K-P.\"");
}

}  // namespace
