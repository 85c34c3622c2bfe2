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
constexpr uint8_t kAllowRemoval = 0;
constexpr size_t kModeDataLengthBytes = 2;     // MODE SENSE(10): bytes 0 and 1 count the bytes after them

// How much of an answer of arrived bytes holds data: no more than arrived,
// and no more than its length field (the big-endian 16 bits at its start,
// counting the lengthBytes bytes after itself) says.
size_t ValidBytes(const uint8_t* answer, size_t arrived, size_t lengthBytes)
{
    if (arrived < lengthBytes)
        return arrived;
    const size_t said = lengthBytes + GetBigEndian16(answer);
    return said < arrived ? said : arrived;
}

// Whether an event answer of which arrived bytes came holds a media event
// that reaches the media status: an event is available, it is of the media
// class, and both the event data length and the bytes that arrived cover
// byte 5.
bool HoldsMediaEvent(const uint8_t* answer, size_t arrived)
{
    if (ValidBytes(answer, arrived, kEventDataLengthBytes) <= kMediaStatusByte)
        return false;
    const uint8_t notification = answer[kNotificationClassByte];
    return (notification & kNoEventAvailable) == 0 && (notification & kNotificationClassMask) == kMediaClass;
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
    // Aligned as adapters ask of a data buffer (masks up to 15).
    alignas(16) uint8_t answer[kAnswerLength] = {};
    bool mediaEvent = false;
    try {
        g_pCommand->GetEventStatusNotification(answer, kAnswerLength, kMediaClassRequest);
        // An answer without a media event says nothing of the medium: it
        // counts as a refusal.
        mediaEvent = HoldsMediaEvent(answer, g_pCommand->GetTransferredLength());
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
        // A medium type that never arrived says nothing of the drive.
        const size_t valid = ValidBytes(answer, g_pCommand->GetTransferredLength(), kModeDataLengthBytes);
        if (valid <= kMediumTypeByte || answer[kMediumTypeByte] != kClosedAndEmpty)
            return FALSE;
    }

    m_bMediumLocked = true;  // from here on, a failed download releases it
    try {
        g_pCommand->PreventAllowMediumRemoval(kPreventRemoval);
    } catch (...) {
        // The download does not depend on the lock.
    }
    return TRUE;
}

void CUpdateProcedure::ReleaseMedium()
{
    if (!m_bMediumLocked)
        return;
    m_bMediumLocked = false;
    try {
        g_pCommand->PreventAllowMediumRemoval(kAllowRemoval);
    } catch (...) {
        // Best effort: the download's own failure is what the user hears of.
    }
}
