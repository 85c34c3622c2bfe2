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
#include "tests/device/win/FakeDeviceCalls.h"

namespace {

// The Win32 calls, except that the first pass-through request is answered
// by a drive without a disc (CHECK CONDITION, 2/3A/00), so that the record
// holds sense data before the next request goes to Wine's driver.
class CFirstRequestRefusedCalls : public CDeviceCalls {
public:
    UINT GetDriveTypeA(LPCSTR rootPath) override { return m_win32.GetDriveTypeA(rootPath); }
    HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode,
                       LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
                       HANDLE templateFile) override
    {
        return m_win32.CreateFileA(fileName, access, shareMode, security, creation, flags,
                                   templateFile);
    }
    // Answers one pass-through request itself and hands the rest to Win32. It returns TRUE, as a
    // driver does when the drive refuses a command: the refusal shows in the status and the sense
    // data, not in the result of the call.
    BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID input, DWORD inputSize, LPVOID output,
                         DWORD outputSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped) override
    {
        // The size is checked before the cast, so a shorter input is passed on and does not use up
        // the one prepared answer.
        if (code == IOCTL_SCSI_PASS_THROUGH_DIRECT && !m_refused &&
            inputSize >= sizeof(PassThroughRequest)) {
            m_refused = true;
            PassThroughRequest& request = *static_cast<PassThroughRequest*>(input);
            request.ScsiStatus = 0x02;
            WriteSense(request, FixedSense(0x02, 0x3A, 0x00));
            if (bytesReturned != nullptr)
                *bytesReturned = sizeof(PassThroughRequest);
            return TRUE;
        }
        return m_win32.DeviceIoControl(device, code, input, inputSize, output, outputSize,
                                       bytesReturned, overlapped);
    }
    BOOL CloseHandle(HANDLE handle) override { return m_win32.CloseHandle(handle); }

private:
    CDeviceCalls& m_win32 = GetWin32DeviceCalls();
    // Set once and not reset: the prepared answer is given once per object, whichever device the
    // request is for.
    bool m_refused = false;
};

// If this fails, look at the prefix before the transport: the device counts and indexes in the
// tests below depend on these letters.
TEST(SptiOnWine, PrefixHasTheDriveLettersTheTestsRelyOn)
{
    EXPECT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA("E:\\"), static_cast<UINT>(DRIVE_CDROM));
    EXPECT_EQ(GetDriveTypeA("F:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
}

// C: is left out and the other two keep letter order, so index 0 is E: and index 1 is F:. The
// first device becomes current without being opened, hence the name together with an invalid
// handle.
TEST(SptiOnWine, ListsTheCdromAndTheRemovableDrive)
{
    CSptiTransport transport;
    ASSERT_EQ(transport.GetDeviceCount(), 2);
    EXPECT_STREQ(transport.GetDevices()[0].m_strName, "E:");
    EXPECT_STREQ(transport.GetDevices()[1].m_strName, "F:");
    EXPECT_EQ(transport.GetCurrentDevice(), &transport.GetDevices()[0]);
    EXPECT_STREQ(transport.GetDeviceName(), "E:");
    EXPECT_EQ(transport.GetDeviceHandle(), INVALID_HANDLE_VALUE);
    // The address query fails, so the address stays zero.
    for (const CSptiDevice& device : transport.GetDevices()) {
        EXPECT_EQ(device.m_pathId, 0);
        EXPECT_EQ(device.m_targetId, 0);
        EXPECT_EQ(device.m_lun, 0);
    }
    // A rescan replaces the list; had it appended, the count would be 4.
    EXPECT_TRUE(transport.RescanDevices());
    EXPECT_EQ(transport.GetDeviceCount(), 2);
}

// The order matters: the first request uses up the prepared answer and fills the record, and the
// second reaches Wine and must wipe it. Without the first, an untouched record would look the same
// as a cleared one.
TEST(SptiOnWine, RequestThatFailsAsAWholeLeavesAnAllZeroRecord)
{
    CFirstRequestRefusedCalls calls;
    CSptiTransport transport(calls);
    ASSERT_TRUE(transport.SelectDevice(0)) << "Wine opens \\\\.\\E:";
    ASSERT_NE(transport.GetDeviceHandle(), INVALID_HANDLE_VALUE);
    uint8_t answer[36];
    std::memset(answer, 0xFF, sizeof answer);
    const uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
    const uint8_t testUnitReady[6] = {0x00, 0, 0, 0, 0, 0};
    EXPECT_FALSE(transport.ExecutePacket(kDataNone, testUnitReady, 6, nullptr, 0));
    ASSERT_EQ(transport.GetCommandError().m_senseKey, 0x02) << "the record holds sense data";

    // Reset so that error 50 can come only from the request below. GetLastError() has to be read
    // straight after it, before another call changes the value.
    SetLastError(0);
    EXPECT_FALSE(transport.ExecutePacket(kDataIn, inquiry, 6, answer, sizeof answer));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED))
        << "the request reached the driver";
    const CCdCommandError zero;
    const CCdCommandError record = transport.GetCommandError();
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof zero), 0);

    // Switching to F: works on the same transport, and there the request fails too.
    ASSERT_TRUE(transport.SelectDevice(1));
    EXPECT_STREQ(transport.GetDeviceName(), "F:");
    EXPECT_FALSE(transport.ExecutePacket(kDataNone, inquiry, 6, nullptr, 0));
}

// GetSptiTransport() hands out one shared instance, and a command device made with the name "SPTI"
// works on it: selecting F: through the command is visible through the pointer.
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
        // A refusal by the driver brings no sense data, so the exception is thrown with an
        // all-zero record.
        const CCdCommandError zero;
        EXPECT_EQ(std::memcmp(&e, &zero, sizeof zero), 0);
    }

    // The name must match exactly, case included. Any of these leaves a command device that lists
    // no drives rather than one that fails to construct.
    for (const char* other : {"spti", "ASPI", ""}) {
        CCdCommand unbound{CString(other)};
        EXPECT_EQ(unbound.GetDeviceCount(), 0) << other;
    }
}

}  // namespace
