// The pass-through transport on the real Win32 calls, in the test prefix:
// C: a hard disk, E: a CD-ROM drive, F: a removable drive, nothing else.
// Wine opens the drives but refuses every SCSI ioctl (error 50), so this is
// where a request that fails as a whole is seen.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device/CdCommand.h"
#include "device/win/SptiTransport.h"

namespace {

TEST(SptiOnWine, PrefixHasTheDriveLettersTheTestsRelyOn)
{
    EXPECT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA("E:\\"), static_cast<UINT>(DRIVE_CDROM));
    EXPECT_EQ(GetDriveTypeA("F:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
}

TEST(SptiOnWine, ListsTheCdromAndTheRemovableDrive)
{
    CSptiTransport transport;
    ASSERT_EQ(transport.GetDeviceCount(), 2);
    EXPECT_STREQ(transport.m_devices[0].m_strName, "E:");
    EXPECT_STREQ(transport.m_devices[1].m_strName, "F:");
    EXPECT_EQ(transport.m_pCurrent, &transport.m_devices[0]);
    EXPECT_STREQ(transport.GetDeviceName(), "E:");
    EXPECT_EQ(transport.m_hDevice, INVALID_HANDLE_VALUE);
    // The address query fails, so the address stays zero.
    for (const CSptiDevice& device : transport.m_devices) {
        EXPECT_EQ(device.m_pathId, 0);
        EXPECT_EQ(device.m_targetId, 0);
        EXPECT_EQ(device.m_lun, 0);
    }
    EXPECT_TRUE(transport.RescanDevices());
    EXPECT_EQ(transport.GetDeviceCount(), 2);
}

TEST(SptiOnWine, RequestThatFailsAsAWholeLeavesAnAllZeroRecord)
{
    CSptiTransport transport;
    ASSERT_TRUE(transport.SelectDevice(0)) << "Wine opens \\\\.\\E:";
    ASSERT_NE(transport.m_hDevice, INVALID_HANDLE_VALUE);
    transport.m_lastError.m_senseKey = 0x02;
    transport.m_lastError.m_senseData[2] = 0x02;

    uint8_t answer[36];
    std::memset(answer, 0xFF, sizeof answer);
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    SetLastError(0);
    EXPECT_FALSE(transport.ExecutePacket(kDataIn, inquiry, 6, answer, sizeof answer));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED))
        << "the request reached the driver";
    const CCdCommandError zero;
    const CCdCommandError record = transport.GetCommandError();
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof zero), 0);

    ASSERT_TRUE(transport.SelectDevice(1));
    EXPECT_STREQ(transport.GetDeviceName(), "F:");
    EXPECT_FALSE(transport.ExecutePacket(kDataNone, inquiry, 6, nullptr, 0));
}

TEST(SptiOnWine, SptiNamesTheOnePassThroughTransport)
{
    CTransport* transport = GetSptiTransport();
    EXPECT_EQ(GetSptiTransport(), transport);
    EXPECT_EQ(transport->GetDeviceCount(), 2);

    CCdCommand command{CString("SPTI")};
    EXPECT_EQ(command.GetDeviceCount(), 2);
    EXPECT_STREQ(command.GetDeviceName(), "E:");
    ASSERT_TRUE(command.SelectDevice(1));
    EXPECT_STREQ(transport->GetDeviceName(), "F:") << "the command device uses that instance";
    try {
        command.TestUnitReady();
        ADD_FAILURE() << "Wine refuses the request";
    } catch (const CCdCommandError& e) {
        const CCdCommandError zero;
        EXPECT_EQ(std::memcmp(&e, &zero, sizeof zero), 0);
    }

    for (const char* other : {"spti", "ASPI", ""}) {
        CCdCommand unbound{CString(other)};
        EXPECT_EQ(unbound.GetDeviceCount(), 0) << other;
    }
}

}  // namespace
