// The choice of firmware for a drive on its own, as a front end without the
// main dialog uses it: from the scan's record to a finished download, and
// the results that name what went wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/DriveScan.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/FirmwareChoice.h"

namespace {

using namespace update_test;
using Result = CFirmwareChoice::Result;

class FirmwareChoice : public UpdateTest {
protected:
    // The drive as the scan keeps it, for the program's own entry list.
    CDriveInfo Scanned()
    {
        std::vector<CDriveInfo> drives;
        EXPECT_EQ(ScanDrives(command, entries, drives), 1);
        return drives.empty() ? CDriveInfo() : drives[0];
    }

    CEntryList entries;
};

TEST_F(FirmwareChoice, TheOneFileForTheDriveIsDownloaded)
{
    WriteFile("RX-318K-P_DAD.ZVP", zvp_fixtures::DadFile());
    catalogue_test::CurrentFolder current(Folder());
    CFirmwareChoice choice(&entries);
    ASSERT_EQ(choice.Choose(Scanned()), Result::kReady);
    EXPECT_STREQ(choice.m_szFirmwareFile, "RX-318K-P_DAD.ZVP");
    EXPECT_EQ(std::string(choice.GetRevision()), "DAD");
    EXPECT_EQ(choice.GetFileCount(), 1);

    EXPECT_TRUE(choice.m_pUpdater->CheckReady());
    EXPECT_TRUE(choice.m_pUpdater->Update());
    EXPECT_EQ(Drive().Loader().GetFirmwareTaken(), 1);
    EXPECT_EQ(Drive().Loader().GetTakenRevision(), "DAD");
}

TEST_F(FirmwareChoice, EachRefusalIsNamedAndNothingIsHandedOver)
{
    std::vector<uint8_t> broken = zvp_fixtures::DadFile();
    broken.back() ^= 0xFF;  // the data no longer matches the checksum
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        Result result;
    } rows[] = {
        {"OTHER.ZVP", zvp_fixtures::DadFile(), Result::kNoFile},
        {"RX-318K-P_DAD.ZVP", zvp_fixtures::MakeFile("KELM", "RX-318K-P", "DAE", {1, 2, 3, 4}, 2),
         Result::kNoFile},
        {"RX-318K-P_DAD.ZVP", broken, Result::kBroken},
    };
    int folder = 0;
    for (const auto& row : rows) {
        // A folder of its own for each row.
        const std::string own = std::to_string(folder++);
        std::filesystem::create_directory(Folder() / own);
        WriteFile(own + "/" + row.name, row.bytes);
        catalogue_test::CurrentFolder current(Folder() / own);
        CFirmwareChoice choice(&entries);
        EXPECT_EQ(choice.Choose(Scanned()), row.result) << row.name;
        EXPECT_TRUE(choice.GetRevision().IsEmpty()) << row.name;
        EXPECT_FALSE(choice.m_pUpdater->Update()) << row.name << ": no image was handed over";
        EXPECT_EQ(Drive().GetCommandCount(kWriteBuffer), 0) << row.name;
    }
}

}  // namespace
