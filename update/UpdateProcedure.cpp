#include "update/UpdateProcedure.h"

#include <cstdint>

#include "device/CdCommand.h"
#include "framework/Sleep.h"

namespace {

constexpr unsigned kSettleMilliseconds = 200;  // after turning notification off
constexpr uint32_t kAnswerLength = 8;
constexpr uint8_t kMediaClass = 0x10;          // GET EVENT STATUS NOTIFICATION class request
constexpr size_t kMediaStatusByte = 5;         // of the media event descriptor, after the header
constexpr uint8_t kMediaPresent = 0x02;
constexpr uint8_t kTrayOpen = 0x01;
constexpr uint8_t kHeaderOnlyPage = 0x01;      // MODE SENSE page: only the 8-byte header comes back
constexpr size_t kMediumTypeByte = 2;
constexpr uint8_t kClosedAndEmpty = 0x70;      // medium type: door closed, no disc
constexpr int kCaddyOrSlot = 0;                // loading mechanism without a tray to open
constexpr uint8_t kPreventRemoval = 1;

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
    bool eventAnswered = false;
    try {
        g_pCommand->GetEventStatusNotification(answer, kAnswerLength, kMediaClass);
        eventAnswered = true;
    } catch (const CCdCommandError&) {
        // The drive lacks the event request; MODE SENSE decides below.
    }

    if (eventAnswered) {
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
