#include "catalogue/MatchPattern.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
    const char* value;
    const char* pattern;
    bool matches;
};

TEST(MatchPattern, IsAPrefixMatchWithSingleCharacterWildcards)
{
    const PatternCase cases[] = {
        {"D.AD", "D.A?", true},
        {"D.A1", "D.A?", true},
        {"D.ADX", "D.A?", true},              // characters past the pattern are ignored
        {"D.A", "D.A?", false},               // '?' needs a character
        {"d.AD", "D.A?", false},              // case counts
        {"D.AD", "d.a?", false},
        {"KELM    ", "KELM", true},           // a blank-padded INQUIRY field
        {"RX-318K-P       ", "RX-318K-P", true},
        {"KEL", "KELM", false},
        {"KELN", "KELM", false},
        {"XKELM", "KELM", false},             // a prefix, not a substring
        {"0.9A", "0.9A", true},
        {"0.9B", "0.9A", false},
        {"", "", true},                       // an empty pattern matches everything
        {"anything", "", true},
        {"", "?", false},                     // an empty value only matches an empty pattern
        {"", "A", false},
        {"?", "?", true},
        {"?BC", "ABC", false},                // '?' in the value is an ordinary character
        {"ABC", "???", true},
        {"AB", "???", false},
        {"*", "*", true},                     // '*' is no wildcard
        {"ABC", "*", false},
        {"A*C", "A?C", true},
        {"\xE9t\xE9", "\xE9?", true},         // bytes above 0x7F compare as bytes
        {"\xE9t\xE9", "\xC9?", false},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(MatchPattern(c.value, c.pattern), c.matches)
            << '"' << c.value << "\" against \"" << c.pattern << '"';
}

TEST(MatchPattern, TakesANullStringAsEmpty)
{
    EXPECT_TRUE(MatchPattern(nullptr, nullptr));
    EXPECT_TRUE(MatchPattern("KELM", nullptr));
    EXPECT_FALSE(MatchPattern(nullptr, "K"));
}

}  // namespace
