/*
 * Stands in for the pass-through transport: it keeps the attached drives, the list the program
 * sees, and a log of each packet. Attaching or detaching changes only the machine; the list
 * follows at the next RescanDevices. A rescan makes the first drive current but leaves it closed,
 * so SelectDevice must succeed before ExecutePacket reaches a drive. ExecutePacket logs the packet
 * first, then checks the request, runs it on the drive and completes the log entry with the
 * result.
 */
#include "sim/SimTransport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "device/CommandOutcome.h"

namespace {

// What the pass-through request itself refuses before any drive sees it.
bool IsWellFormed(uint8_t direction, const uint8_t* packet, int packetLength, const void* buffer,
                  uint32_t length)
{
    // Packet and direction are checked even when there is no data; the buffer matters only when
    // bytes are to move.
    if (packet == nullptr || packetLength < 1 || packetLength > SimPacket::kPacketBytes)
        return false;
    if (direction != kDataNone && direction != kDataIn && direction != kDataOut)
        return false;
    return direction == kDataNone || length == 0 || buffer != nullptr;
}

// Whether the drive's adapter can carry the request's data in one go.
bool AdapterCarries(const CSimDrive& drive, uint8_t direction, const void* buffer, uint32_t length)
{
    // A drive without adapter limits carries any request, and without data there is no buffer to
    // judge. Otherwise both address and length count.
    if (!drive.adapter || direction == kDataNone || length == 0)
        return true;
    return drive.adapter->Carries(reinterpret_cast<uintptr_t>(buffer), length);
}

}  // namespace

CSimTransport::CSimTransport(std::vector<CSimDrive> drives)
{
    for (const CSimDrive& drive : drives)
        AttachDrive(drive);
    RescanDevices();
}

void CSimTransport::AttachDrive(const CSimDrive& drive)
{
    // The machine holds its own copy, so later changes to the caller's drive do not reach it.
    m_machine.push_back(std::make_shared<CSimDrive>(drive));
}

void CSimTransport::DetachAllDrives()
{
    // The list shares ownership of the drives, so those already listed stay alive and usable until
    // the next rescan.
    m_machine.clear();
}

CSimDrive* CSimTransport::Current()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_listed.size()))
        return nullptr;
    return m_listed[static_cast<size_t>(m_current)].get();
}

int CSimTransport::GetDeviceCount()
{
    return static_cast<int>(m_listed.size());
}

uint8_t CSimTransport::GetLun()
{
    const CSimDrive* drive = Current();
    return drive != nullptr ? drive->lun : 0;
}

CCdCommandError CSimTransport::GetCommandError()
{
    return m_lastError;
}

BOOL CSimTransport::SelectDevice(uint32_t index)
{
    // A bad index returns before anything changes, so the earlier selection stays open. A listed
    // drive that cannot be opened does become current, but closed.
    if (index >= m_listed.size())
        return FALSE;
    m_open = false;
    m_current = static_cast<int>(index);
    m_open = Current()->canOpen;
    return m_open ? TRUE : FALSE;
}

BOOL CSimTransport::ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength,
                                  void* buffer, uint32_t length)
{
    // The record is built before any check so that refused requests are logged too. At most
    // kPacketBytes are copied, while packetLength keeps the value passed in.
    SimPacket arrived;
    arrived.deviceIndex = m_current;
    if (packet != nullptr && packetLength > 0)
        std::memcpy(arrived.packet, packet,
                    static_cast<size_t>(std::min(packetLength, SimPacket::kPacketBytes)));
    arrived.packetLength = packetLength;
    arrived.direction = direction;
    arrived.buffer = buffer;
    arrived.length = length;
    arrived.timeout = m_timeout;
    // Cleared before the early returns, so a request that never reaches a drive does not report
    // the previous one's length.
    m_transferred = 0;
    CSimDrive* drive = Current();
    if (drive != nullptr)
        std::snprintf(arrived.device, sizeof arrived.device, "%s", drive->name.GetString());
    m_log.push_back(arrived);

    // Without a device list the request is never made, and the record stays.
    if (m_listed.empty() || drive == nullptr)
        return FALSE;

    // The sense buffer is cleared before each request, so a request that
    // fails as a whole leaves an all-zero record.
    m_lastError = CCdCommandError();
    // A request stopped here keeps the end state the record was created with, since only the lines
    // after Execute set it.
    if (!m_open || !IsWellFormed(direction, packet, packetLength, buffer, length) ||
        !AdapterCarries(*drive, direction, buffer, length))
        return FALSE;

    const SimOutcome outcome = drive->Execute(direction, packet, packetLength, buffer, length);
    SimPacket& logged = m_log.back();
    logged.microseconds = outcome.microseconds;
    // Only the time is recorded for a request the drive did not deliver; status and sense are left
    // alone.
    if (!outcome.delivered) {
        logged.end = SimPacketEnd::NoAnswer;
        return FALSE;
    }
    logged.end = SimPacketEnd::Answered;
    logged.status = outcome.status;
    logged.senseReturned = !outcome.sense.empty();
    logged.sense = outcome.senseValues;
    // Judged as the pass-through transport judges what its driver returns.
    DataPhase phase;
    phase.direction = direction;
    phase.asked = length;
    phase.moved = outcome.transferred;
    // The judgement also fills m_lastError, and the transferred length is read from phase
    // afterwards, whether or not the command succeeded.
    const BOOL succeeded =
        JudgeCommandOutcome(outcome.status, outcome.sense.data(), outcome.sense.size(), phase, m_lastError);
    m_transferred = phase.Transferred();
    logged.transferred = m_transferred;
    return succeeded;
}

void CSimTransport::SetTimeout(int seconds)
{
    m_timeout = seconds;
}

BOOL CSimTransport::RescanDevices()
{
    m_open = false;
    // Copies the pointers, not the drives, so a drive keeps its state across a rescan.
    m_listed = m_machine;
    m_current = m_listed.empty() ? -1 : 0;
    return m_listed.empty() ? FALSE : TRUE;
}

BOOL CSimTransport::DisableMediaChangeNotification()
{
    ++m_notificationRequests;
    // The request opens the device a second time, whether or not it is open.
    const CSimDrive* drive = Current();
    return drive != nullptr && drive->canOpen ? TRUE : FALSE;
}

CString CSimTransport::GetDeviceName()
{
    const CSimDrive* drive = Current();
    return drive != nullptr ? drive->name : CString();
}

uint32_t CSimTransport::GetTransferredLength()
{
    return m_transferred;
}

BOOL CSimTransport::GetAdapterLimits(CAdapterLimits& limits)
{
    const CSimDrive* drive = Current();
    // Needs an open drive that has limits; otherwise the caller's limits stay unchanged.
    if (drive == nullptr || !m_open || !drive->adapter)
        return FALSE;
    limits = *drive->adapter;
    return TRUE;
}
