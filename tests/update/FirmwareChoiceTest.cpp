// The choice of firmware for a drive on its own, as a front end without the
// main dialog uses it: from the scan's record to a finished download, and
// the results that name what went wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/DriveScan.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/DownloadObserver.h"
#include "update/FirmwareChoice.h"

namespace {

using namespace update_test;
using Result = CFirmwareChoice::Result;

// Takes CFirmwareChoice from a scanned drive record to the finished download. Scanned supplies the
// record, WriteFile lays out firmware files under the temporary folder, and CurrentFolder makes
// the right folder current, because Choose is given no path. A choice that ends in kReady has
// handed its image to m_pUpdater, whose CheckReady and Update then work on the fixture's simulated
// drive; after any other result Update returns FALSE. The last test hangs an observer on that
// updater to see when each callback comes.
class FirmwareChoice : public UpdateTest {
protected:
    // The drive as the scan keeps it, for the program's own entry list.
    CDriveInfo Scanned()
    {
        std::vector<CDriveInfo> drives;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. The next line therefore has to cope with an empty list.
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
    // Fatal, because the lines below need the image that a successful choice hands to the updater.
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
    // The first row has good contents under a name that does not fit. The second has the fitting
    // name, but its head says DAE. In the third both fit and the checksum fails, which alone gives
    // kBroken.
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
    // Two rows use the same file name, and a file left by one row could be found by the next, so
    // the rows get folders 0, 1 and 2.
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
        // All rows share the fixture's drive, so this count is a running total: it stays 0 only if
        // no earlier row has written either.
        EXPECT_EQ(Drive().GetCommandCount(kWriteBuffer), 0) << row.name;
    }
}

TEST_F(FirmwareChoice, ANamedFileIsJudgedByItsHeadNotItsName)
{
    std::vector<uint8_t> broken = zvp_fixtures::DadFile();
    broken.back() ^= 0xFF;
    WriteFile("RX-318K-P_DAD.ZVP", zvp_fixtures::DadFile());  // in the current folder, never looked at
    std::filesystem::create_directory(Folder() / "named");
    WriteFile("named/any-name.bin", zvp_fixtures::DadFile());
    WriteFile("named/dae.zvp", zvp_fixtures::MakeFile("KELM", "RX-318K-P", "DAE", {1, 2, 3, 4}, 2));
    WriteFile("named/broken.zvp", broken);
    catalogue_test::CurrentFolder current(Folder());
    // The current folder holds a good file under the fitting name. If ChooseFile fell back to
    // searching there, the missing file and the folder would come out as kReady instead of
    // kNoFile.
    const struct {
        const char* path;
        Result result;
    } rows[] = {
        {"named/dae.zvp", Result::kNoFile},
        {"named/broken.zvp", Result::kBroken},
        {"named/missing.zvp", Result::kNoFile},
        {"named", Result::kNoFile},  // a folder
        {"named/any-name.bin", Result::kReady},  // last: the drive is at DAD after it
    };
    // Scanned once, before any download, so each row is judged against the same record.
    const CDriveInfo drive = Scanned();
    for (const auto& row : rows) {
        CFirmwareChoice choice(&entries);
        EXPECT_EQ(choice.ChooseFile(drive, row.path), row.result) << row.path;
        if (row.result == Result::kReady) {
            // The path is kept as it was passed in, folder included, while Choose leaves a bare
            // file name.
            EXPECT_STREQ(choice.m_szFirmwareFile, row.path);
            EXPECT_EQ(std::string(choice.GetRevision()), "DAD");
            EXPECT_TRUE(choice.m_pUpdater->CheckReady());
            EXPECT_TRUE(choice.m_pUpdater->Update());
        } else {
            EXPECT_FALSE(choice.m_pUpdater->Update()) << row.path << ": no image was handed over";
        }
    }
    // Counted over all five rows: the four refused ones must have left the drive untouched.
    EXPECT_EQ(Drive().Loader().GetFirmwareTaken(), 1);
}

// Follows a download, noting what the drive had taken at each step.
class NotingObserver : public CDownloadObserver {
public:
    // Keeps a reference to the drive inside the transport, not a copy, so that the counts are
    // those of the running download.
    explicit NotingObserver(CSimDrive& drive) : m_drive(drive) {}
    void OnStart(int blocks, uint32_t blockSize) override
    {
        m_steps.push_back("start " + std::to_string(blocks) + "x" + std::to_string(blockSize) + " after " +
                          Sent());
    }
    void OnBlock(int index) override { m_steps.push_back("block " + std::to_string(index) + " after " + Sent()); }
    void OnSaving() override { m_steps.push_back("saving after " + Sent()); }
    std::vector<std::string> m_steps;

private:
    // Read at the moment of the callback, which ties each step to the number of WRITE BUFFER
    // commands the drive has had by then.
    std::string Sent() { return std::to_string(m_drive.GetCommandCount(kWriteBuffer)); }
    CSimDrive& m_drive;
};

TEST_F(FirmwareChoice, AnObserverFollowsEachStepOfTheDownload)
{
    WriteFile("RX-318K-P_DAD.ZVP", zvp_fixtures::DadFile());  // 4 data bytes in blocks of 2
    catalogue_test::CurrentFolder current(Folder());
    CFirmwareChoice choice(&entries);
    ASSERT_EQ(choice.Choose(Scanned()), Result::kReady);
    NotingObserver observer(Drive());
    choice.m_pUpdater->SetObserver(&observer);
    ASSERT_TRUE(choice.m_pUpdater->CheckReady());
    ASSERT_TRUE(choice.m_pUpdater->Update());
    // OnStart comes before the header, at 0 commands. OnBlock follows its block: header and block
    // 0 make 2, block 1 makes 3. OnSaving still shows 3 because it comes before the save, which is
    // the fourth command.
    const std::vector<std::string> expected = {"start 2x2 after 0", "block 0 after 2", "block 1 after 3",
                                               "saving after 3"};
    EXPECT_EQ(observer.m_steps, expected);
    EXPECT_EQ(Drive().GetCommandCount(kWriteBuffer), 4);
}

}  // namespace
