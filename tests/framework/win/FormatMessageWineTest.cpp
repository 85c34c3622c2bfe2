// Our FormatMessage against the real FormatMessageA, on the program's string
// table and on the edge cases of the portable tests.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CString.h"
#include "framework/win/Resources.h"
#include "res/resource.h"
#include "tests/framework/FormatMessageCases.h"

namespace {

// FormatMessageA with string inserts; ok is false when it fails.
std::string RealFormatMessage(const char* format, const std::vector<const char*>& inserts, bool& ok)
{
    // With FORMAT_MESSAGE_ARGUMENT_ARRAY the function reads its inserts from an array of
    // pointer-sized values instead of a va_list, hence the casts here and in the call.
    std::vector<DWORD_PTR> args;
    for (const char* insert : inserts)
        args.push_back(reinterpret_cast<DWORD_PTR>(insert));
    // The extra zero keeps the array non-empty when there are no inserts, so data() points at a
    // real element.
    args.push_back(0);
    char* out = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the function allocate the text and store its address in
    // out, so the buffer parameter is really a char** passed as a char*. The size of 0 is then
    // only a minimum.
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        format, 0, 0, reinterpret_cast<char*>(&out), 0, reinterpret_cast<va_list*>(args.data()));
    // The count excludes the ending NUL and is 0 on failure. Each case marked TRUE yields at least
    // one character, so 0 is not mistaken for an empty success.
    ok = n != 0;
    std::string result(out != nullptr ? out : "", n);
    // The function allocates with LocalAlloc, and the caller has to free the buffer once the text
    // is copied.
    if (out != nullptr)
        LocalFree(out);
    return result;
}

// Same signature and result as RealFormatMessage, so a test can run both on one case. The exact
// insert count is passed, without a closing zero, which lets FormatMessageList refuse numbers
// beyond it.
std::string OurFormatMessage(const char* format, const std::vector<const char*>& inserts, bool& ok)
{
    CString s;
    ok = s.FormatMessageList(format, inserts.data(), static_cast<int>(inserts.size())) != FALSE;
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

// One string of the program: text is what the table must hold and also the format given to both
// functions.
struct StringCase {
    UINT id;
    const char* text;  // exactly as the string table must hold it
    std::vector<const char*> inserts;
};

// Blanks at line ends, bare LFs and odd wording are part of the expected bytes, so a change here
// needs the same change in the string table. Each row supplies exactly the inserts its text refers
// to.
const StringCase kStringTable[] = {
    {IDS_ABOUTBOX, "&About ZvpUpdater...", {}},
    {IDS_CONSENT_PROMPT,
     "If you accept this license agreement, press \"I Agree\" to continue. \r\n"
     "Otherwise press \"I Don't Agree\" to exit this program.\r\n ",
     {}},
    {IDS_UNSUPPORTED_WINDOWS,
     "You must have one of these operating systems \r\nfor this program.\r\n\r\n"
     "  Windows 2000\r\n  Windows XP\r\n\r\nPlease confirm your OS version ?",
     {}},
    {IDS_NOT_ADMINISTRATOR,
     "To update firmware requires administrator privileges.\r\n"
     "Please log on as administrator and restart the Updater program.",
     {}},
    {IDS_ALREADY_RUNNING, "Other updater is already running.", {}},
    {IDS_NO_DRIVE, "No %1 drive found.", {"RX-318K-P"}},
    {IDS_REMOVE_DISC,
     "Remove the disc from the %1 and close the tray please.\n\nThen click \"YES\" to continue.",
     {"RX-318K-P"}},
    {IDS_UPDATE_STOPPED, "Update is stopped.", {}},
    {IDS_FILE_NOT_FOR_DRIVE, "The firmware data file is not used for %1.\"", {"RX-318K-P"}},
    {IDS_UPDATE_FAILED, "Firmware update has been Failed.\r\n%1", {""}},
    {IDS_UPDATE_DONE,
     "Firmware has been updated successfully.\nPlease restart your computer for the changes to "
     "take affect.\r\n\r\nRestart your computer?",
     {}},
    {IDS_NO_FIRMWARE_FILE, "Unable to find the firmware file for the drive %1.", {"RX-318K-P"}},
    {IDS_SEVERAL_FIRMWARE_FILES,
     "Found %1 firmware files.\r\nYou should place one firmware file for %2 in this directory only.",
     {"2", "RX-318K-P"}},
    {IDS_READY_TO_UPDATE,
     "A %1 was found that could be updated to firmware revision %2.\r\n"
     "Please push \"Update\", when you update the drive firmware.",
     {"RX-318K-P", "D.AD"}},
    {IDS_UPDATE_CAUTIONS,
     "  1. Exit active applications before starting the update process.\n"
     "  2. Do not access %1 while update is in process.\n"
     "  3. Do not stop program, shut down the system, or turn off\n"
     "      Power  while update is in process.\n\n",
     {"RX-318K-P"}},
    {IDS_CONFIRM_UPDATE, "Update your %1's firmware to version %2 ?", {"RX-318K-P", "D.AD"}},
    {IDS_UPDATING_TITLE, "Updating ...", {}},
    {IDS_UPDATING_TEXT, "Updating firmware.\r\nDo not stop this program, power off the system.", {}},
    {IDS_FIRMWARE_BROKEN, "The firmware data has broken.", {}},
};

TEST(FormatMessageWine, StringTableHoldsTheTextsExactly)
{
    for (const StringCase& c : kStringTable) {
        const CString loaded = AfxLoadString(c.id);
        // Built from pointer and length, so the whole loaded string is compared.
        EXPECT_EQ(std::string(loaded.GetString(), static_cast<size_t>(loaded.GetLength())),
                  c.text)
            << "string " << c.id;
    }
}

// Formats the texts of kStringTable, not the loaded strings; the test before this one ties the two
// together.
TEST(FormatMessageWine, StringTableFormatsAsTheRealFunction)
{
    for (const StringCase& c : kStringTable) {
        bool realOk = false, ourOk = false;
        const std::string real = RealFormatMessage(c.text, c.inserts, realOk);
        const std::string ours = OurFormatMessage(c.text, c.inserts, ourOk);
        // Two failures would both give an empty string and compare equal, so success is required
        // of each side separately.
        EXPECT_TRUE(realOk) << "string " << c.id;
        EXPECT_TRUE(ourOk) << "string " << c.id;
        EXPECT_EQ(ours, real) << "string " << c.id;
    }
}

// Here a refusal is a valid outcome, so both functions only have to agree on it.
TEST(FormatMessageWine, CaseTableFormatsAsTheRealFunction)
{
    const std::vector<const char*> inserts = {"X", "Y", "Z"};
    for (const auto& c : format_message_cases::kCases) {
        bool realOk = false, ourOk = false;
        const std::string real = RealFormatMessage(c.format, inserts, realOk);
        const std::string ours = OurFormatMessage(c.format, inserts, ourOk);
        EXPECT_EQ(ourOk, realOk) << c.format;
        EXPECT_EQ(ours, real) << c.format;
        // Since ours was just compared with the real result, this also checks the expected texts
        // that the portable tests rely on.
        EXPECT_EQ(ours, c.expected) << c.format;
    }
}

TEST(FormatMessageWine, LineBreaksOfString115BecomeCrLf)
{
    // The main dialog's multi-line field breaks lines only at CR LF.
    CString s;
    // The stored text has five bare LFs, two of them at its end. Each becomes CR LF, so the result
    // ends in two full pairs.
    ASSERT_TRUE(s.FormatMessage(AfxLoadString(IDS_UPDATE_CAUTIONS), "RX-318K-P"));
    EXPECT_EQ(std::string(s.GetString()),
              "  1. Exit active applications before starting the update process.\r\n"
              "  2. Do not access RX-318K-P while update is in process.\r\n"
              "  3. Do not stop program, shut down the system, or turn off\r\n"
              "      Power  while update is in process.\r\n\r\n");
}

}  // namespace
