// Which Windows versions pass the version check.
#include <gtest/gtest.h>

#include "app/WindowsVersion.h"

namespace {

// Compares IsSupportedWindows with the answer expected for each version in a table, printing the
// row's name on a mismatch. In these rows a version passes only when it could be read, its
// platform is 2 (NT) and its major version is at least 5.
TEST(WindowsVersion, NtFiveAndLaterPass)
{
    const struct {
        const char* name;
        // In order: version readable, platform, major, minor.
        COsVersionFields version;
        BOOL supported;
    } kCases[] = {
        {"Windows 2000", {TRUE, 2, 5, 0}, TRUE},
        {"Windows XP", {TRUE, 2, 5, 1}, TRUE},
        {"Windows Server 2003", {TRUE, 2, 5, 2}, TRUE},
        {"Windows 7", {TRUE, 2, 6, 1}, TRUE},
        {"Windows 10", {TRUE, 2, 10, 0}, TRUE},
        {"largest major version (unsigned)", {TRUE, 2, 0xFFFFFFFFu, 0}, TRUE},
        {"Windows NT 4", {TRUE, 2, 4, 0}, FALSE},
        {"Windows NT 3.51", {TRUE, 2, 3, 51}, FALSE},
        {"Windows 95", {TRUE, 1, 4, 0}, FALSE},
        {"Windows 98", {TRUE, 1, 4, 10}, FALSE},
        {"Windows Me", {TRUE, 1, 4, 90}, FALSE},
        {"the 9x family with a high major version", {TRUE, 1, 5, 0}, FALSE},
        {"Win32s", {TRUE, 0, 5, 0}, FALSE},
        {"unreadable version", {FALSE, 2, 5, 1}, FALSE},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(IsSupportedWindows(c.version), c.supported) << c.name;
}

}  // namespace
