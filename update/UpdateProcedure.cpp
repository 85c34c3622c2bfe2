#include "update/UpdateProcedure.h"

#include <cstdint>

#include "device/BigEndian.h"
#include "device/CdCommand.h"
#include "framework/Sleep.h"

namespace {

constexpr unsigned kSettleMilliseconds = 200;  // after turning notification off
constexpr uint32_t kAnswerLength = 8;
constexpr uint8_t kMediaClassRequest = 0x10;   // GET EVENT STATUS NOTIFICATION class request
constexpr size_t kEventDataLengthBytes = 2;    // bytes 0 and 1 count the bytes after them
constexpr size_t kNotificationClassByte = 2;
constexpr uint8_t kNoEventAvailable = 0x80;    // NEA
constexpr uint8_t kNotificationClassMask = 0x07;
constexpr uint8_t kMediaClass = 4;
constexpr size_t kMediaStatusByte = 5;         // of the media event descriptor, after the header
constexpr uint8_t kMediaPresent = 0x02;
constexpr uint8_t kTrayOpen = 0x01;
constexpr uint8_t kHeaderOnlyPage = 0x01;      // MODE SENSE page: only the 8-byte header comes back
constexpr size_t kMediumTypeByte = 2;
constexpr uint8_t kClosedAndEmpty = 0x70;      // medium type: door closed, no disc
constexpr int kCaddyOrSlot = 0;                // loading mechanism without a tray to open
constexpr uint8_t kPreventRemoval = 1;

// Whether an event answer (kAnswerLength bytes) holds a media event that
// reaches the media status: an event is available, it is of the media
// class, and the event data length covers byte 5.
bool HoldsMediaEvent(const uint8_t* answer)
{
    const uint8_t notification = answer[kNotificationClassByte];
    const uint32_t answered = kEventDataLengthBytes + GetBigEndian16(answer);
    return (notification & kNoEventAvailable) == 0 && (notification & kNotificationClassMask) == kMediaClass &&
           answered > kMediaStatusByte;
}

}  // namespace

BOOL CUpdateProcedure::SetDrive(const CDriveInfo& drive)
{
    m_drive = drive;
    return g_pCommand->SelectDevice(static_cast<uint32_t>(m_drive.GetDeviceIndex()));
}

BOOL CUpdateProcedure::CheckReady()
{
    g_pCommand->DisableMediaChangeNotification();
    AfxSleep(kSettleMilliseconds);

    try {
        g_pCommand->TestUnitReady();
        return FALSE;  // a disc is in and ready
    } catch (const CCdCommandError&) {
        // Not ready: no disc, or an open tray; the media status tells which.
    }

    g_pCommand->m_polled = 1;
    uint8_t answer[kAnswerLength] = {};
    bool mediaEvent = false;
    try {
        g_pCommand->GetEventStatusNotification(answer, kAnswerLength, kMediaClassRequest);
        // An answer without a media event says nothing of the medium: it
        // counts as a refusal.
        mediaEvent = HoldsMediaEvent(answer);
    } catch (const CCdCommandError&) {
        // The drive lacks the event request; MODE SENSE decides below.
    }

    if (mediaEvent) {
        const uint8_t status = answer[kMediaStatusByte];
        if (status & kMediaPresent)
            return FALSE;
        if (m_drive.GetLoadingMechanism() != kCaddyOrSlot && (status & kTrayOpen))
            return FALSE;
    } else {
        // Not guarded: a drive that refuses this as well reaches the caller.
        g_pCommand->ModeSense10(answer, kAnswerLength, kHeaderOnlyPage);
        if (answer[kMediumTypeByte] != kClosedAndEmpty)
            return FALSE;
    }

    try {
        g_pCommand->PreventAllowMediumRemoval(kPreventRemoval);
    } catch (...) {
        // The download does not depend on the lock.
    }
    return TRUE;
}
