// The application object's drive list: the scan that landed with the
// catalogue, over the one command device.
#include <gtest/gtest.h>

#include <string>

#include "app/UpdaterAppCore.h"
#include "sim/SimTransport.h"

namespace {

// The drive that the scan keeps is attached second, so its transport index, 1, differs from its
// place in the application's list, 0, and mixing the two up would show.
TEST(AppDrives, ScanFillsTheListOverTheCommandDevice)
{
    CSimDrive other;
    other.name = "F:";
    other.vendorIdentity = {"OTHER", "CD-ROM", "1.00"};
    other.standardIdentity = other.vendorIdentity;
    CSimTransport transport({other, CSimDrive()});
    CCdCommand command(&transport);
    CUpdaterAppCore app;
    app.m_pEntryList = new CEntryList();
    g_pCommand = &command;

    EXPECT_EQ(app.ScanDrives(), 1);
    ASSERT_EQ(app.GetDriveCount(), 1);
    EXPECT_EQ(app.GetDrive(0).GetDeviceIndex(), 1);
    EXPECT_EQ(std::string(app.GetDrive(0).GetVendor()).substr(0, 4), "KELM");

    // The transport's list follows the machine only at a rescan, so the count of 0 also depends on
    // the scan refreshing that list.
    transport.DetachAllDrives();
    EXPECT_EQ(app.ScanDrives(), 0) << "a later scan drops the earlier records";
    EXPECT_EQ(app.GetDriveCount(), 0);
    // The command is a local object, so the global pointer must not outlive it.
    g_pCommand = nullptr;
}

TEST(AppDrives, NoCommandDeviceNoDrives)
{
    CUpdaterAppCore app;
    app.m_pEntryList = new CEntryList();
    // Two leftover records make the later count of 0 prove that the list is cleared even without a
    // device.
    app.m_drives.resize(2);
    g_pCommand = nullptr;
    EXPECT_EQ(app.ScanDrives(), 0);
    EXPECT_EQ(app.GetDriveCount(), 0);
}

TEST(AppDrives, IndexOutsideTheListGivesAnEmptyRecord)
{
    CUpdaterAppCore app;
    app.m_drives.resize(1);
    app.m_drives[0].SetDisplayName("E: KELM");
    EXPECT_EQ(std::string(app.GetDrive(0).GetDisplayName()), "E: KELM");
    EXPECT_TRUE(app.GetDrive(1).GetDisplayName().IsEmpty());
    EXPECT_TRUE(app.GetDrive(-1).GetDisplayName().IsEmpty());
}

}  // namespace
