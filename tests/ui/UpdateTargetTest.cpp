// The texts of the messages: the model from a drive's product field, the
// version from a firmware revision, and a message composed from the string
// table.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui/Message.h"
#include "ui/UpdateTarget.h"

namespace {

// Checks the two strings an update target makes from a drive's fields, and the composing of
// messages, by comparing inputs with expected texts. Each case sets up its own CUpdateTarget, so
// no result depends on the case before it. The message test hands Compose a lookup function over a
// small table, and checks both the value it returns and the text it leaves behind.
TEST(UpdateTarget, ModelIsTheProductFieldWithoutTrailingBlanks)
{
    struct Case {
        const char* product;
        const char* model;
    };
    // The field is cut to 16 characters before blanks are trimmed. In "RX-318K-P       X" the name
    // takes 9 characters and the blanks 7, so the X is the 17th and goes first; trimming before
    // cutting would keep the blanks and lose the result "RX-318K-P".
    const Case cases[] = {
        {"RX-318K-P       ", "RX-318K-P"},  // the 16-byte field as drives pad it
        {"RX-318K-P", "RX-318K-P"},
        {"RX 318K P  ", "RX 318K P"},                // blanks inside stay
        {"RX-318K-P-ABCDEFGH", "RX-318K-P-ABCDEF"},  // 16 characters at most
        {"RX-318K-P       X", "RX-318K-P"},          // the 17th does not count
        {"    ", " "},                               // the first character always stays
        {" ", " "},
        {"", ""},
        {"RX-318K-P\t", "RX-318K-P\t"},  // only blanks are trimmed
    };
    for (const Case& c : cases) {
        CUpdateTarget target;
        target.SetModel(c.product);
        EXPECT_EQ(std::string(target.m_strModel), c.model) << '"' << c.product << '"';
    }
    const CUpdateTarget fresh;
    EXPECT_EQ(std::string(fresh.m_strModel), "RX-318K-P") << "before any selection";
    EXPECT_EQ(std::string(fresh.m_strNewVersion), "");
}

TEST(UpdateTarget, VersionIsTheRevisionWithADotAfterItsFirstCharacter)
{
    struct Case {
        const char* revision;
        const char* version;
    };
    // At most three characters count, so "DADX" gives the same version as "DAD". The dot goes in
    // whatever follows, hence "1..0", and only an empty revision gets none.
    const Case cases[] = {
        {"DAD", "D.AD"}, {"DADX", "D.AD"}, {"DA", "D.A"}, {"D", "D."}, {"", ""}, {"1.0", "1..0"},
    };
    for (const Case& c : cases) {
        CUpdateTarget target;
        target.SetNewVersion(c.revision);
        EXPECT_EQ(std::string(target.m_strNewVersion), c.version) << '"' << c.revision << '"';
    }
    CUpdateTarget target;
    // The explicit length keeps the zero byte and the "AD" behind it in the string; without it the
    // literal would already end at "D".
    target.SetNewVersion(CString("D\0AD", 4));
    EXPECT_EQ(std::string(target.m_strNewVersion), "D.") << "the revision ends at a zero byte";
}

TEST(Message, ComposesStringsAndCompiledInTextsInOrder)
{
    const std::map<unsigned, std::string> table = {
        {114,
         "A %1 was found that could be updated to firmware revision %2.\r\nPlease push "
         "\"Update\", when you update the drive firmware."},
        {115,
         "  1. Exit active applications before starting the update process.\n  2. Do not "
         "access %1 while update is in process.\n"},
        {110, "Firmware update has been Failed.\r\n%1"},
    };
    // An id outside the table yields an empty string, which is how the 999 case below presents a
    // missing one.
    const auto load = [&table](unsigned id) {
        const auto found = table.find(id);
        return found == table.end() ? CString() : CString(found->second.c_str());
    };

    const CMessage ready = CMessage::String(114, {"RX-318K-P", "D.AD"})
                               .Then(CMessage::Text("\r\n\r\n"))
                               .Then(CMessage::String(115, {"RX-318K-P"}));
    CString text;
    EXPECT_TRUE(ready.Compose(load, text));
    EXPECT_EQ(
        std::string(text),
        "A RX-318K-P was found that could be updated to firmware revision D.AD.\r\nPlease push "
        "\"Update\", when you update the drive firmware.\r\n\r\n"
        "  1. Exit active applications before starting the update process.\r\n  2. Do not "
        "access RX-318K-P while update is in process.\r\n")
        << "the strings' bare line feeds become CR LF";

    EXPECT_TRUE(CMessage::String(110, {""}).Compose(load, text));
    EXPECT_EQ(std::string(text), "Firmware update has been Failed.\r\n");

    EXPECT_TRUE(
        CMessage::Text("C.C. : 23a00\r\n").Then(CMessage::Text("a\nb")).Compose(load, text));
    EXPECT_EQ(std::string(text), "C.C. : 23a00\r\na\nb") << "compiled-in texts stay as they are";

    // The text still holds the previous result here, so this also shows that Compose replaces it
    // even when it returns false.
    EXPECT_FALSE(CMessage::String(999).Then(CMessage::Text("rest")).Compose(load, text));
    EXPECT_EQ(std::string(text), "rest") << "a missing string is left out";
    EXPECT_FALSE(CMessage::String(110).Compose(load, text)) << "%1 without an insert";
    EXPECT_EQ(std::string(text), "");
}

}  // namespace
