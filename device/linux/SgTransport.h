// The transport over the Linux SCSI generic driver: it lists the optical
// drives that sysfs shows as SCSI generic nodes of peripheral type 5, names
// each by its CD-ROM block device as users know it (/dev/sr0), and runs each
// packet with SG_IO on the generic node (/dev/sg0). The block device is
// never opened: its driver polls the drive, takes its events and unlocks
// the tray when the last user closes it. Every completed command is judged
// by JudgeCommandOutcome, as on every transport. The only code that uses
// these system calls; it reaches them through CSgCalls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/Transport.h"
#include "device/linux/SgCalls.h"
#include "framework/CString.h"

// One listed drive.
class CSgDevice {
public:
    CString m_strName;    // the block device, such as /dev/sr0; the node when it has none
    CString m_strNode;    // the generic node the commands go to, such as /dev/sg0
    std::string m_queue;  // sysfs folder of the block device's queue; empty when it has none
    uint8_t m_lun = 0;    // from the SCSI address in sysfs; 0 when it cannot be read
};

class CSgTransport : public CTransport {
public:
    static constexpr const char* kClassFolder = "/sys/class/scsi_generic";
    static constexpr int kSenseBufferLength = 32;  // room for descriptor sense too

    // Scans at once: afterwards every optical drive is listed in the order
    // of its generic node's number, the first current and none open. The
    // default makes the system calls; calls must outlive the transport.
    CSgTransport();
    explicit CSgTransport(CSgCalls& calls);
    ~CSgTransport() override;  // closes the open node, which ends its lock

    CSgTransport(const CSgTransport&) = delete;
    CSgTransport& operator=(const CSgTransport&) = delete;

    int GetDeviceCount() override;
    uint8_t GetLun() override;  // 0 when no device is current
    CCdCommandError GetCommandError() override;
    // FALSE, with nothing changed, for an index at or past the count.
    // Otherwise closes the open node, makes the entry current and opens its
    // generic node for reading and writing, without waiting for a medium:
    // FALSE when it cannot be opened (it stays current, none is open, and
    // GetOpenError tells why).
    BOOL SelectDevice(uint32_t index) override;
    // FALSE without a listed drive, leaving the record alone. Otherwise the
    // record is rewritten: from the sense data that came back when the
    // command reached the drive; all zero when SG_IO failed (EINTR too: it
    // is not made again, as the command may be under way), when the host
    // adapter or the driver reports an error (a time-out among them), and
    // for a packet that is never sent (none open, empty or longer than 16
    // bytes, an unknown direction). TRUE only when the command completed
    // and JudgeCommandOutcome finds it succeeded. The data that moved is the
    // length asked less the residual the driver reports, for a command that
    // ended GOOD or CONDITION MET; none for any other. Data in past what
    // moved is zero in the buffer when this returns.
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override;
    void SetTimeout(int seconds) override;  // sent in milliseconds
    BOOL RescanDevices() override;
    // Nothing to stop: media change notification belongs to the block
    // device's driver, and the readiness test reads the drive's media
    // status, not its events, so what that driver's polling takes does not
    // change the answer. TRUE when the current drive's node can be opened,
    // as the readiness test needs; FALSE without one or when it cannot.
    BOOL DisableMediaChangeNotification() override;
    CString GetDeviceName() override;  // the block device; empty when no device is current
    uint32_t GetTransferredLength() override;  // 0 after a request that failed or was not sent
    // Of the open node: the largest transfer is the smaller of the generic
    // driver's reserved buffer (SG_GET_RESERVED_SIZE) and the queue's
    // max_sectors_kb, the pages its max_segments and the alignment mask its
    // dma_alignment, each where the system reports it. FALSE when none is
    // open or neither transfer limit can be read.
    BOOL GetAdapterLimits(CAdapterLimits& limits) override;

    // Beyond the transport interface, for a front end:
    // The generic node of the current device; empty when none is current.
    CString GetNodeName();
    // errno of the last SelectDevice that could not open its node (EACCES
    // for a user without rights on it); 0 after one that opened.
    int GetOpenError() const { return m_nOpenError; }
    // Takes an exclusive lock on the open node (flock, without waiting), so
    // that a second updater on the same drive is refused. It lasts until the
    // node is closed. FALSE when none is open or the lock is held elsewhere;
    // errno is then in GetLockError (EWOULDBLOCK: held by another).
    BOOL LockDevice();
    int GetLockError() const { return m_nLockError; }

    // State; tests read it.
    int m_fd = -1;                     // the open generic node, or -1
    BOOL m_bReady = FALSE;             // the last scan found a drive
    std::vector<CSgDevice> m_devices;  // node order; the index is the device index
    CSgDevice* m_pCurrent = nullptr;   // an entry of m_devices, or null
    CCdCommandError m_lastError;       // sense record of the last packet sent
    int m_nTimeout = 10;               // seconds, for every packet
    uint32_t m_nTransferred = 0;       // data bytes the last packet moved

private:
    // The listed drive behind a generic node's sysfs entry; false when it is
    // not an optical drive.
    bool DescribeNode(const std::string& node, CSgDevice& device);
    bool OpenNode(const CString& node);  // into m_fd; false leaves m_nOpenError
    void CloseNode();
    // A number from the current queue's attribute; false when there is none.
    bool ReadQueueNumber(const char* attribute, uint64_t& value);

    CSgCalls* m_pCalls;
    int m_nOpenError = 0;
    int m_nLockError = 0;
};

// The one SCSI generic transport of the process, created (and so scanned)
// on the first call; it lives until the process ends.
CSgTransport* GetSgTransport();
