// A transport over simulated drives, for the tests and the demonstration
// build: it behaves as the pass-through transport does on a machine whose
// removable and CD-ROM drives are the simulated ones, and logs every packet
// as it arrived.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "device/Transport.h"
#include "sim/SimDrive.h"

// How a logged packet ended.
enum class SimPacketEnd : uint8_t {
    NotSent,   // refused by the transport: no drive current or open, a request pass-through
               // refuses, or one the drive's adapter cannot carry
    NoAnswer,  // the request failed as a whole on the drive: nothing came back
    Answered,  // the drive ended the command with a status
};

// One packet as the transport received it, and how it ended. Every call of
// ExecutePacket is logged, also one that fails before it reaches a drive.
struct SimPacket {
    static constexpr int kPacketBytes = 16;  // the longest packet a request carries
    static constexpr int kDeviceNameBytes = 8;

    int deviceIndex = -1;               // the current device when it arrived
    char device[kDeviceNameBytes] = {}; // its name, cut to fit; empty when none was current
    uint8_t packet[kPacketBytes] = {};  // packet bytes; those past packetLength are 0
    int packetLength = 0;
    uint8_t direction = 0;
    const void* buffer = nullptr;       // the caller's buffer address: data is never copied
    uint32_t length = 0;
    uint32_t transferred = 0;           // data bytes that moved (GetTransferredLength)
    int timeout = 0;                    // seconds in force when it was sent

    SimPacketEnd end = SimPacketEnd::NotSent;
    uint8_t status = 0;                 // with Answered
    bool senseReturned = false;         // with Answered: sense data came back
    SimSense sense;                     // its key, ASC and ASCQ
    uint32_t microseconds = 0;          // how long the drive took (SimOutcome)

    uint8_t Opcode() const { return packet[0]; }
};

class CSimTransport : public CTransport {
public:
    // The machine's drives, in drive-letter order. As the pass-through
    // transport does at construction, the list is scanned at once: every
    // drive is listed, the first current, none open.
    explicit CSimTransport(std::vector<CSimDrive> drives = {});

    // The machine's drives. A listed drive is the same object as the
    // machine's, so changes to its state show at once; a change of the set
    // shows in the list after the next RescanDevices.
    CSimDrive& Drive(int machineIndex) { return *m_machine.at(static_cast<size_t>(machineIndex)); }
    int GetMachineDriveCount() const { return static_cast<int>(m_machine.size()); }
    void AttachDrive(const CSimDrive& drive);
    void DetachAllDrives();

    // State for tests.
    bool IsOpen() const { return m_open; }
    int GetCurrentIndex() const { return m_current; }  // -1 when none is current
    int GetTimeout() const { return m_timeout; }
    int GetNotificationRequests() const { return m_notificationRequests; }
    const std::vector<SimPacket>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }

    // CTransport. ExecutePacket fails as a whole (all-zero record, FALSE)
    // on a device that is not open, for a request that pass-through
    // refuses: no packet or a packet length outside 1 to 16, a direction
    // code other than 0, 1 and 2, or no buffer for a data phase; and for
    // one that the current drive's adapter cannot carry (CSimDrive::adapter).
    // It is judged by JudgeCommandOutcome, with the data bytes that moved.
    int GetDeviceCount() override;
    uint8_t GetLun() override;
    CCdCommandError GetCommandError() override;
    BOOL SelectDevice(uint32_t index) override;
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override;
    void SetTimeout(int seconds) override;
    BOOL RescanDevices() override;
    BOOL DisableMediaChangeNotification() override;
    CString GetDeviceName() override;
    uint32_t GetTransferredLength() override;
    // The current drive's adapter, when it is open and reports one.
    BOOL GetAdapterLimits(CAdapterLimits& limits) override;

private:
    CSimDrive* Current();

    std::vector<std::shared_ptr<CSimDrive>> m_machine;  // drives attached to the machine
    std::vector<std::shared_ptr<CSimDrive>> m_listed;   // the list as of the last rescan
    int m_current = -1;
    bool m_open = false;
    int m_timeout = 10;
    int m_notificationRequests = 0;
    CCdCommandError m_lastError;
    uint32_t m_transferred = 0;
    std::vector<SimPacket> m_log;
};
