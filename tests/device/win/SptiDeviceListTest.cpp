// The pass-through transport's device list, selection and media change
// notification, through device calls that stand for a machine's drives:
// which letters are listed, what opens and closes when, and what stays as
// it was when a call is refused.
#include <windows.h>
#include <winioctl.h>
#include <ntddscsi.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/win/SptiTransport.h"
#include "tests/device/win/FakeDeviceCalls.h"

namespace {

using Events = std::vector<std::string>;

// The other fields keep their defaults: the address query answers with port 1 and zeros for the
// rest, and the capability query fails.
FakeDrive Drive(UINT type, bool canOpen = true)
{
    FakeDrive drive;
    drive.type = type;
    drive.canOpen = canOpen;
    return drive;
}

std::vector<std::string> Names(CSptiTransport& transport)
{
    std::vector<std::string> names;
    for (const CSptiDevice& device : transport.GetDevices())
        names.push_back(device.m_strName.GetString());
    return names;
}

// A: and B: are removable drives in the map, so their absence from the list comes from the scan's
// range and not from their type.
TEST(SptiDeviceList, ListsRemovableAndCdromLettersFromCToZInOrder)
{
    CFakeDeviceCalls calls;
    calls.drives['A'] = Drive(DRIVE_REMOVABLE);
    calls.drives['B'] = Drive(DRIVE_REMOVABLE);
    calls.drives['C'] = Drive(DRIVE_FIXED);
    calls.drives['D'] = Drive(DRIVE_CDROM);
    calls.drives['G'] = Drive(DRIVE_REMOTE);
    calls.drives['H'] = Drive(DRIVE_RAMDISK);
    calls.drives['K'] = Drive(DRIVE_REMOVABLE);
    calls.drives['M'] = Drive(DRIVE_UNKNOWN);
    calls.drives['Z'] = Drive(DRIVE_CDROM);
    CSptiTransport transport(calls);

    // The fake records a query before it looks the letter up, so letters without a drive count
    // too: 24 roots in all. An exact match also shows that construction scans once.
    std::vector<std::string> roots;
    for (char letter = 'C'; letter <= 'Z'; ++letter)
        roots.push_back(std::string(1, letter) + ":\\");
    EXPECT_EQ(calls.typeQueries, roots) << "every letter from C: to Z:, A: and B: never";

    ASSERT_EQ(transport.GetDeviceCount(), 3);
    EXPECT_EQ(Names(transport), (std::vector<std::string>{"D:", "K:", "Z:"}));
    const CSptiDevice& z = transport.GetDevices()[2];
    EXPECT_STREQ(z.m_strRoot, "Z:\\");
    EXPECT_STREQ(z.m_strPath, "\\\\.\\Z:");
    EXPECT_TRUE(transport.IsReady());
    // The first listed drive is current without any SelectDevice, yet it has no handle until it is
    // selected.
    EXPECT_EQ(transport.GetCurrentDevice(), &transport.GetDevices()[0]);
    EXPECT_STREQ(transport.GetDeviceName(), "D:");
    EXPECT_EQ(transport.GetDeviceHandle(), INVALID_HANDLE_VALUE) << "none open after the scan";
    EXPECT_EQ(calls.OpenHandleCount(), 0);
    EXPECT_EQ(transport.GetTimeout(), 10);
    EXPECT_TRUE(IsAllZero(transport.GetCommandError()));
}

// Three outcomes side by side: E: opens and answers, F: does not open, G: opens but its address
// query fails. C: is fixed and is not even opened.
TEST(SptiDeviceList, ProbesEachListedDriveThroughAHandleOfItsOwn)
{
    CFakeDeviceCalls calls;
    calls.drives['C'] = Drive(DRIVE_FIXED);
    calls.drives['E'] = Drive(DRIVE_CDROM);
    calls.drives['E'].pathId = 1;
    calls.drives['E'].targetId = 2;
    calls.drives['E'].lun = 3;
    calls.drives['F'] = Drive(DRIVE_REMOVABLE, false);
    calls.drives['G'] = Drive(DRIVE_CDROM);
    calls.drives['G'].addressAnswers = false;
    calls.drives['G'].targetId = 5;
    CSptiTransport transport(calls);

    // F: has no close because it never got a handle; G: is closed although its query failed.
    EXPECT_EQ(calls.events, (Events{"open E:", "address E:", "close E:", "open F:", "open G:",
                                    "address G:", "close G:"}));
    for (const FakeOpen& open : calls.opens) {
        SCOPED_TRACE(open.path);
        EXPECT_EQ(open.access, 0xC0000000u);
        EXPECT_EQ(open.share, 3u);
        EXPECT_FALSE(open.security);
        EXPECT_EQ(open.creation, static_cast<DWORD>(OPEN_EXISTING));
        EXPECT_EQ(open.flags, 0u);
        EXPECT_FALSE(open.templateFile);
    }
    // Only E: and G: reach a control call, and the events above show both as address queries. The
    // literal thus pins the value of IOCTL_SCSI_GET_ADDRESS, and 8 is the size of SCSI_ADDRESS.
    for (const FakeControl& control : calls.controls) {
        EXPECT_EQ(control.code, 0x00041018u);
        EXPECT_EQ(control.inputSize, 0u);
        EXPECT_EQ(control.outputSize, 8u);
        EXPECT_FALSE(control.overlapped);
    }
    EXPECT_EQ(calls.OpenHandleCount(), 0);
    EXPECT_EQ(calls.badCloses, 0);

    ASSERT_EQ(Names(transport), (std::vector<std::string>{"E:", "F:", "G:"}))
        << "a drive that does not open stays listed";
    // Rows for E:, F: and G:. G: was given targetId 5 in the map, so its 0 shows that a failed
    // query leaves the address at zero.
    struct {
        uint8_t pathId, targetId, lun;
    } const expected[] = {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(transport.GetDevices()[i].m_strName.GetString());
        EXPECT_EQ(transport.GetDevices()[i].m_pathId, expected[i].pathId);
        EXPECT_EQ(transport.GetDevices()[i].m_targetId, expected[i].targetId);
        EXPECT_EQ(transport.GetDevices()[i].m_lun, expected[i].lun);
    }
    // The LUN of the current device, which is E: as the first in the list.
    EXPECT_EQ(transport.GetLun(), 3);
}

// E: and F: open, G: is listed but cannot be opened.
class SptiSelection : public ::testing::Test {
protected:
    // The drives must be in place before the transport is built, as its constructor scans them.
    // They get index 0 for E:, 1 for F: and 2 for G:. Only events is cleared afterwards; opens and
    // controls still hold the scan's entries.
    SptiSelection()
    {
        m_calls.drives['E'] = Drive(DRIVE_CDROM);
        m_calls.drives['F'] = Drive(DRIVE_REMOVABLE);
        m_calls.drives['F'].lun = 1;
        m_calls.drives['G'] = Drive(DRIVE_CDROM, false);
        m_transport.reset(new CSptiTransport(m_calls));
        m_calls.events.clear();
    }

    // Declared before the transport so that it is destroyed after it: calls made while the
    // transport goes away still find the fake.
    CFakeDeviceCalls m_calls;
    std::unique_ptr<CSptiTransport> m_transport;
};

// The order matters: E: is closed before F: is opened, so two command handles are never open at
// once.
TEST_F(SptiSelection, OpensTheSelectedDriveAndClosesTheOneBefore)
{
    CSptiTransport& t = *m_transport;
    EXPECT_TRUE(t.SelectDevice(0));
    EXPECT_TRUE(t.SelectDevice(1));
    EXPECT_EQ(m_calls.events, (Events{"open E:", "close E:", "open F:"}));
    EXPECT_EQ(t.GetCurrentDevice(), &t.GetDevices()[1]);
    EXPECT_STREQ(t.GetDeviceName(), "F:");
    EXPECT_EQ(t.GetLun(), 1);
    EXPECT_EQ(m_calls.OpenHandleCount(), 1);
    EXPECT_TRUE(m_calls.IsOpen(t.GetDeviceHandle()));
    EXPECT_EQ(m_calls.PathOf(t.GetDeviceHandle()), "\\\\.\\F:");

    // Every packet now goes to F:.
    const uint8_t packet[6] = {0x00};
    EXPECT_TRUE(t.ExecutePacket(kDataNone, packet, 6, nullptr, 0));
    EXPECT_EQ(m_calls.events.back(), "pass F:");
    // F: has LUN 1 in the fixture. The scan's address query learned it, and the request carries
    // it.
    EXPECT_EQ(m_calls.requests.back().Lun, 1);
}

// The old handle is closed before the new open is tried, so a failed selection does not fall back
// to E:. G: becomes current without a handle.
TEST_F(SptiSelection, DriveThatCannotBeOpenedStaysCurrentWithNoneOpen)
{
    CSptiTransport& t = *m_transport;
    ASSERT_TRUE(t.SelectDevice(0));
    EXPECT_FALSE(t.SelectDevice(2));
    EXPECT_EQ(m_calls.events, (Events{"open E:", "close E:", "open G:"}));
    EXPECT_EQ(t.GetCurrentDevice(), &t.GetDevices()[2]);
    EXPECT_STREQ(t.GetDeviceName(), "G:");
    EXPECT_EQ(t.GetDeviceHandle(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(m_calls.OpenHandleCount(), 0);
}

TEST_F(SptiSelection, IndexAtOrPastTheCountChangesNothing)
{
    CSptiTransport& t = *m_transport;
    ASSERT_TRUE(t.SelectDevice(1));
    const HANDLE open = t.GetDeviceHandle();
    m_calls.events.clear();
    // With three drives, 3 is the first index out of range. 0xFFFFFFFF would be -1 as a signed int
    // and so below the count, which makes it a check that the comparison is unsigned.
    for (uint32_t index : {3u, 4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(t.SelectDevice(index));
        EXPECT_EQ(t.GetCurrentDevice(), &t.GetDevices()[1]);
        EXPECT_EQ(t.GetDeviceHandle(), open);
    }
    EXPECT_TRUE(m_calls.events.empty()) << "nothing opened or closed";
    EXPECT_TRUE(m_calls.IsOpen(open));
}

// The handle from SelectDevice goes first, then each drive is probed through a new one. With E:
// gone, F: moves from index 1 to 0 and is current again, but as the first in the list, and it is
// not reopened.
TEST_F(SptiSelection, RescanClosesTheOpenDriveFirst)
{
    CSptiTransport& t = *m_transport;
    ASSERT_TRUE(t.SelectDevice(1));
    m_calls.events.clear();
    m_calls.drives.erase('E');
    EXPECT_TRUE(t.RescanDevices());
    EXPECT_EQ(m_calls.events,
              (Events{"close F:", "open F:", "address F:", "close F:", "open G:"}));
    EXPECT_EQ(Names(t), (std::vector<std::string>{"F:", "G:"}));
    EXPECT_EQ(t.GetCurrentDevice(), &t.GetDevices()[0]);
    EXPECT_EQ(t.GetDeviceHandle(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(m_calls.OpenHandleCount(), 0);
    // No handle is closed twice, neither the selected one nor those of the probes.
    EXPECT_EQ(m_calls.badCloses, 0);
}

// E: is still open when the map is emptied. The fake closes by handle without looking at drives,
// so the count of 0 shows that the transport did close it.
TEST_F(SptiSelection, RescanThatFindsNothingClearsReady)
{
    CSptiTransport& t = *m_transport;
    ASSERT_TRUE(t.SelectDevice(0));
    m_calls.drives.clear();
    EXPECT_FALSE(t.RescanDevices());
    EXPECT_FALSE(t.IsReady());
    EXPECT_EQ(t.GetDeviceCount(), 0);
    EXPECT_EQ(t.GetCurrentDevice(), nullptr);
    EXPECT_EQ(m_calls.OpenHandleCount(), 0);

    // The scan in the fixture's constructor already left entries in controls, so the count is
    // compared with itself and not with 0.
    const size_t controls = m_calls.controls.size();
    const uint8_t packet[6] = {0x00};
    EXPECT_FALSE(t.ExecutePacket(kDataNone, packet, 6, nullptr, 0));
    EXPECT_EQ(m_calls.controls.size(), controls) << "no request without a listed drive";
}

// First every call on an empty list, then a list that becomes empty after a drive was there. The
// second part needs a real refusal on record to show that it survives.
TEST(SptiDeviceList, MachineWithoutRemovableOrCdromDrives)
{
    CFakeDeviceCalls calls;
    calls.drives['C'] = Drive(DRIVE_FIXED);
    calls.drives['D'] = Drive(DRIVE_REMOTE);
    CSptiTransport transport(calls);

    EXPECT_EQ(transport.GetDeviceCount(), 0);
    EXPECT_FALSE(transport.IsReady());
    EXPECT_FALSE(transport.RescanDevices());
    EXPECT_TRUE(transport.GetDeviceName().IsEmpty());
    EXPECT_EQ(transport.GetLun(), 0);
    EXPECT_FALSE(transport.SelectDevice(0));
    EXPECT_FALSE(transport.DisableMediaChangeNotification());
    EXPECT_TRUE(calls.opens.empty());
    EXPECT_TRUE(calls.controls.empty());

    // A packet fails at once, and the record of the one before stays: the
    // refusal of a drive that a scan before had found.
    calls.drives['E'] = Drive(DRIVE_CDROM);
    // The device call itself returns TRUE, so the failure that ExecutePacket reports comes from
    // the sense data alone.
    calls.answer = [](const std::string&, PassThroughRequest& request) {
        WriteSense(request, FixedSense(0x02, 0x3A, 0x00));
        return TRUE;
    };
    const uint8_t packet[6] = {0x00};
    // The transport does not notice a drive added to the map until it scans again.
    ASSERT_TRUE(transport.RescanDevices());
    ASSERT_TRUE(transport.SelectDevice(0));
    ASSERT_FALSE(transport.ExecutePacket(kDataNone, packet, 6, nullptr, 0));
    calls.drives.erase('E');
    ASSERT_FALSE(transport.RescanDevices());
    // Taken after the last scan, so whatever is added from here on comes from the packet.
    const size_t opens = calls.opens.size();
    const size_t controls = calls.controls.size();

    EXPECT_FALSE(transport.ExecutePacket(kDataNone, packet, 6, nullptr, 0));
    const CCdCommandError record = transport.GetCommandError();
    // Still the sense 02/3A from the refused packet: neither the empty rescan nor the new failure
    // overwrote it. The raw sense bytes are kept along with the decoded fields.
    EXPECT_EQ(record.m_senseKey, 0x02);
    EXPECT_EQ(record.m_asc, 0x3A);
    EXPECT_EQ(record.m_senseData[0], 0x70);
    EXPECT_EQ(calls.opens.size(), opens) << "nothing opened for it";
    EXPECT_EQ(calls.controls.size(), controls) << "nothing sent";
}

// When the control call succeeds, its handle stays open and a second call opens another one
// instead of reusing it. The failing case, which closes its handle, is tested below.
TEST_F(SptiSelection, EachNotificationCallLeavesOneMoreHandleOpen)
{
    CSptiTransport& t = *m_transport;
    ASSERT_TRUE(t.SelectDevice(1));
    const HANDLE device = t.GetDeviceHandle();
    // Drops the entries of the scan and the selection, so that indices 0 and 1 below are the two
    // notification calls.
    m_calls.opens.clear();
    m_calls.controls.clear();
    m_calls.events.clear();

    EXPECT_TRUE(t.DisableMediaChangeNotification());
    EXPECT_TRUE(t.DisableMediaChangeNotification());

    EXPECT_EQ(m_calls.events,
              (Events{"open-attributes F:", "notify F:", "open-attributes F:", "notify F:"}));
    ASSERT_EQ(m_calls.opens.size(), 2u);
    for (const FakeOpen& open : m_calls.opens) {
        EXPECT_EQ(open.path, "\\\\.\\F:");
        EXPECT_EQ(open.access, 0x80u) << "FILE_READ_ATTRIBUTES only";
        EXPECT_EQ(open.share, 3u);
        EXPECT_EQ(open.creation, static_cast<DWORD>(OPEN_EXISTING));
        EXPECT_EQ(open.flags, 0u);
        EXPECT_TRUE(m_calls.IsOpen(open.handle)) << "never closed";
        EXPECT_NE(open.handle, device);
    }
    EXPECT_NE(m_calls.opens[0].handle, m_calls.opens[1].handle);
    for (const FakeControl& control : m_calls.controls) {
        // The events above name both controls as "notify", so the literal pins the value of
        // IOCTL_STORAGE_MCN_CONTROL. Its input is four bytes with only the first one set.
        EXPECT_EQ(control.code, 0x002D0944u);
        EXPECT_EQ(control.input, (std::vector<uint8_t>{1, 0, 0, 0}));
        EXPECT_EQ(control.outputPointer, nullptr);
        EXPECT_EQ(control.outputSize, 0u);
        EXPECT_FALSE(control.overlapped);
    }
    EXPECT_EQ(t.GetDeviceHandle(), device) << "the command handle is not involved";
    // The command handle plus one for each of the two calls.
    EXPECT_EQ(m_calls.OpenHandleCount(), 3);
}

// A refused request must close the handle it opened, while the command handle stays as it is.
// Three rounds would show a leak as a count that grows from 1 to 4.
TEST_F(SptiSelection, NotificationReportsWhatFailed)
{
    CSptiTransport& t = *m_transport;
    m_calls.drives['F'].notificationResult = FALSE;
    ASSERT_TRUE(t.SelectDevice(1));
    m_calls.events.clear();
    // As on Wine, where the request always fails: every retry of the
    // readiness test asks again, and none may leave a handle behind.
    for (int retry = 0; retry < 3; ++retry) {
        EXPECT_FALSE(t.DisableMediaChangeNotification()) << "the control call's result";
        EXPECT_EQ(m_calls.OpenHandleCount(), 1) << "only the command handle stays open";
    }
    EXPECT_EQ(m_calls.events,
              (Events{"open-attributes F:", "notify F:", "close F:", "open-attributes F:", "notify F:",
                      "close F:", "open-attributes F:", "notify F:", "close F:"}));
    EXPECT_EQ(m_calls.badCloses, 0);
    EXPECT_TRUE(m_calls.IsOpen(t.GetDeviceHandle())) << "the command handle is not the one closed";

    // The selection fails but leaves G: current, so the next call is meant for a drive that does
    // not open. It must return FALSE without sending a control call.
    t.SelectDevice(2);
    m_calls.controls.clear();
    EXPECT_FALSE(t.DisableMediaChangeNotification()) << "a drive that cannot be opened";
    EXPECT_TRUE(m_calls.controls.empty());
}

}  // namespace
