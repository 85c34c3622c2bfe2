/*
 * Checks a string class that stores a byte count and so can hold zero bytes, unlike a C string.
 * The tests go from construction and comparison through joining and cutting to printf-style
 * formatting. Where exact bytes matter they compare through a helper that reads by length;
 * elsewhere they compare with literals. Null and out-of-range arguments must give empty or
 * shortened strings.
 */
#include "framework/CString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Bytes(const CString& s)
{
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

TEST(CString, KeepsBytesExactly)
{
    const CString crlf("a\r\nb\nc\r ");
    EXPECT_EQ(Bytes(crlf), "a\r\nb\nc\r ");

    const char raw[] = {'K', 'E', 'L', 'M', '\0', ' ', 'x'};
    const CString withZero(raw, 7);
    EXPECT_EQ(withZero.GetLength(), 7);
    EXPECT_EQ(Bytes(withZero), std::string(raw, 7));

    EXPECT_TRUE(CString(nullptr).IsEmpty());
    EXPECT_TRUE(CString("abc", 0).IsEmpty());
    EXPECT_TRUE(CString(nullptr, 5).IsEmpty());
}

TEST(CString, ComparesUnsignedBytesAndWholeLength)
{
    EXPECT_EQ(CString("KELM"), "KELM");
    EXPECT_NE(CString("KELM"), "KELM ");
    EXPECT_NE(CString("kelm"), "KELM");
    EXPECT_LT(CString("A").Compare("\x81"), 0);  // 0x81 sorts after 'A'
    EXPECT_LT(CString("ab").Compare("abc"), 0);
    EXPECT_GT(CString("abc").Compare("ab"), 0);
    // An embedded zero byte makes two CStrings differ even where C strings would not.
    EXPECT_NE(CString("ab\0c", 4), CString("ab\0d", 4));
    // The literal ends after two bytes, the CString has four: with equal beginnings the longer one
    // is greater.
    EXPECT_EQ(CString("ab\0c", 4).Compare("ab"), 1);
}

TEST(CString, ConcatenatesAndAssigns)
{
    CString s("E:");
    s += ' ';
    s += "KELM";
    s += CString("    ");
    EXPECT_EQ(s, "E: KELM    ");
    EXPECT_EQ(CString("a") + "b" + CString("c"), "abc");
    EXPECT_EQ("x" + CString("y"), "xy");

    // The source lies inside the string's own storage, so the assignment must not overwrite or
    // free it before copying.
    s = s.GetString() + 3;  // assigning a part of itself
    EXPECT_EQ(s, "KELM    ");
}

TEST(CString, LeftAndMidClampToTheString)
{
    const CString s("RX-318K-P       ");
    EXPECT_EQ(s.Left(9), "RX-318K-P");
    EXPECT_EQ(s.Left(0), "");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Left(100), s);
    EXPECT_EQ(s.Mid(3), "318K-P       ");
    EXPECT_EQ(s.Mid(3, 4), "318K");
    // The string has 16 bytes, so one is left from index 15.
    EXPECT_EQ(s.Mid(15, 5), " ");
    EXPECT_EQ(s.Mid(16), "");
    EXPECT_EQ(s.Mid(50, 2), "");
    // A negative start counts as 0 and the count stays 2.
    EXPECT_EQ(s.Mid(-2, 2), "RX");
}

TEST(CString, TrimRightRemovesOnlyTrailingCopiesOfTheCharacter)
{
    EXPECT_EQ(CString("RX-318K-P       ").TrimRight(' '), "RX-318K-P");
    EXPECT_EQ(CString("  a b  ").TrimRight(' '), "  a b");
    EXPECT_EQ(CString("    ").TrimRight(' '), "");
    EXPECT_EQ(CString("ab\t").TrimRight(' '), "ab\t");
    EXPECT_EQ(CString("").TrimRight(' '), "");
}

TEST(CString, FormatFollowsPrintf)
{
    CString s;
    // 0x20000 + 0x3A00 + 0 = 0x23a00, already five digits wide.
    s.Format("C.C. : %05x\r\n", 2 * 65536 + 0x3A * 256 + 0);
    EXPECT_EQ(s, "C.C. : 23a00\r\n");
    s.Format("%s %s %s %s[%d]", "E:", "KELM    ", "RX-318K-P       ", "D.AB", 0);
    EXPECT_EQ(s, "E: KELM     RX-318K-P        D.AB[0]");
    s.Format("%d", 2);
    EXPECT_EQ(s, "2");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
    s.Format("%c:\\", 'E');
    EXPECT_EQ(s, "E:\\");
    s.Format("\\\\.\\%c:", 'E');
    EXPECT_EQ(s, "\\\\.\\E:");
    // Makes a result of 5002 bytes, which must not be cut.
    const std::string longText(5000, 'z');
    s.Format("[%s]", longText.c_str());
    EXPECT_EQ(Bytes(s), "[" + longText + "]");
}

}  // namespace
