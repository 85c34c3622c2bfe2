// The updater around its procedure: the hand-over of the drive, ownership of
// the image, and kinds it does not know.
#include <gtest/gtest.h>

#include "tests/update/UpdateTestSupport.h"
#include "update/Updater.h"

namespace {

using namespace update_test;

// An image that counts its destruction.
class CountedImage : public CZvpImage {
public:
    // The counter belongs to the test and is held by reference, as it has to be read after the
    // image is gone.
    CountedImage(const CString& fileName, int& deleted) : CZvpImage(fileName), m_deleted(deleted) {}
    // The base destructor is virtual, so deleting through a CZvpImage pointer is counted too.
    ~CountedImage() override { ++m_deleted; }

private:
    int& m_deleted;
};

class Updater : public UpdateTest {
protected:
    CountedImage* Counted(int& deleted)
    {
        const std::string path = WriteFile("counted.zvp", zvp_fixtures::DadFile());
        return new CountedImage(CString(path.c_str()), deleted);
    }
};

TEST_F(Updater, SecondImageDeletesTheFirstAndTheUpdaterTheLast)
{
    // Declared outside the inner block so that they outlive the updater, whose destructor deletes
    // the last image.
    int firstDeleted = 0, secondDeleted = 0;
    {
        CUpdater updater(1);
        updater.SetImage(Counted(firstDeleted));
        EXPECT_EQ(firstDeleted, 0);
        updater.SetImage(Counted(secondDeleted));
        EXPECT_EQ(firstDeleted, 1);
        EXPECT_EQ(secondDeleted, 0);
    }
    // Still 1: the updater's end must not delete the replaced image a second time.
    EXPECT_EQ(firstDeleted, 1);
    EXPECT_EQ(secondDeleted, 1);
}

TEST_F(Updater, SetDriveSelectsTheRecordsDevice)
{
    CaseMachine one({CSimDrive(), CSimDrive()});
    CSimTransport& machine = one.transport;
    CUpdater updater(1);

    // Record gives device index 0, so the index has to be changed for the second drive to be the
    // one selected.
    CDriveInfo second = Record();
    second.SetDeviceIndex(1);
    EXPECT_TRUE(updater.SetDrive(second));
    EXPECT_EQ(machine.GetCurrentIndex(), 1);
    EXPECT_TRUE(machine.IsOpen());
    EXPECT_TRUE(updater.CheckReady());
    for (const SimPacket& p : machine.Log())
        EXPECT_EQ(p.deviceIndex, 1);
    // The lock shows that the readiness test did reach drive 1, and its absence on drive 0 that
    // the other drive was left alone.
    EXPECT_TRUE(machine.Drive(1).IsLocked());
    EXPECT_FALSE(machine.Drive(0).IsLocked());
}

TEST_F(Updater, SetDriveReportsADriveThatCannotBeOpened)
{
    CSimDrive unopenable;
    unopenable.canOpen = false;
    CaseMachine one({CSimDrive(), unopenable});
    CSimTransport& machine = one.transport;
    CUpdater updater(1);
    CDriveInfo record = Record();
    record.SetDeviceIndex(1);
    EXPECT_FALSE(updater.SetDrive(record));
    // The selection moves to the requested device even though opening it fails.
    EXPECT_EQ(machine.GetCurrentIndex(), 1);
    EXPECT_FALSE(machine.IsOpen());
}

TEST_F(Updater, UnknownKindDoesNothingButOwnsItsImage)
{
    int firstDeleted = 0, secondDeleted = 0;
    {
        CUpdater updater(2);
        // Refused because of kind 2: the same record is accepted by an updater of kind 1.
        EXPECT_FALSE(updater.SetDrive(Record()));
        updater.SetImage(Counted(firstDeleted));
        EXPECT_EQ(firstDeleted, 0);
        updater.SetImage(Counted(secondDeleted));
        EXPECT_EQ(firstDeleted, 1) << "replaced";
        EXPECT_FALSE(updater.CheckReady());
        EXPECT_FALSE(updater.Update());
        EXPECT_FALSE(updater.Finish());
        // This is the fixture's own transport, as no CaseMachine stands in front of it here.
        EXPECT_TRUE(transport.Log().empty());
        EXPECT_EQ(secondDeleted, 0);
    }
    EXPECT_EQ(secondDeleted, 1);
}

TEST_F(Updater, HandingOverTheHeldImageAgainIsHarmless)
{
    // Both kinds are run, because an updater of unknown kind owns its image as well.
    for (int kind : {1, 2}) {
        int deleted = 0;
        {
            CUpdater updater(kind);
            CountedImage* image = Counted(deleted);
            updater.SetImage(image);
            // Replacing an image deletes the one held before. Here old and new are the same
            // object, so deleting it would leave the updater with a dangling pointer.
            updater.SetImage(image);
            EXPECT_EQ(deleted, 0) << "kind " << kind;
            // Reads through the pointer after the second hand-over; DadFile carries four data
            // bytes.
            EXPECT_EQ(image->GetDataSize(), 4u) << "kind " << kind << ": still alive";
        }
        EXPECT_EQ(deleted, 1) << "kind " << kind << ": deleted once, with the updater";
    }
}

}  // namespace
