// The transport over Windows SCSI pass-through on drive letters: it lists
// the removable and CD-ROM drives from C: to Z:, opens the one selected and
// runs each packet on it with IOCTL_SCSI_PASS_THROUGH_DIRECT, the data moving
// directly between the caller's buffer and the drive. After every packet
// that reaches the driver it keeps the drive's sense data as the command
// error record. The only code that uses the device I/O functions; it reaches
// them through CDeviceCalls.
#pragma once

#include <windows.h>

#include <vector>

#include "device/PassThroughRequest.h"
#include "device/Transport.h"
#include "device/win/DeviceCalls.h"
#include "framework/CString.h"

// One listed drive letter.
class CSptiDevice {
public:
    explicit CSptiDevice(char letter);  // 'C' gives C:\, \\.\C: and C:

    PassThroughAddress GetAddress() const { return {m_pathId, m_targetId, m_lun}; }

    CString m_strRoot;  // root directory, such as C:\ (for the drive type)
    CString m_strPath;  // device path, such as \\.\C:
    CString m_strName;  // display name, such as C:
    // The SCSI address from the address query; all zero when the drive did
    // not open or the query failed.
    uint8_t m_pathId = 0;
    uint8_t m_targetId = 0;
    uint8_t m_lun = 0;
};

class CSptiTransport : public CTransport {
public:
    // Scans the drives at once: afterwards every removable and CD-ROM letter
    // is listed, in letter order, the first current and none open. The
    // default makes the Win32 calls; calls must outlive the transport.
    CSptiTransport();
    explicit CSptiTransport(CDeviceCalls& calls);
    // Closes the open device. Notification handles stay open: the system's
    // media change notification stays off until the process ends.
    ~CSptiTransport() override;

    CSptiTransport(const CSptiTransport&) = delete;
    CSptiTransport& operator=(const CSptiTransport&) = delete;

    int GetDeviceCount() override;
    uint8_t GetLun() override;  // 0 when no device is current
    CCdCommandError GetCommandError() override;
    // FALSE, with the current device and the open handle unchanged, for an
    // index at or past the count. Otherwise closes the open device, makes the
    // entry current and opens it: FALSE when it cannot be opened (it stays
    // current, none is open).
    BOOL SelectDevice(uint32_t index) override;
    // FALSE without a listed drive, leaving the record alone. Otherwise the
    // record is rewritten from the request's sense buffer (fixed or
    // descriptor format), all zero when the request failed as a whole or
    // could not be built (a packet longer than 16 bytes is never sent); TRUE
    // only when the call succeeded, the status is GOOD or CONDITION MET, the
    // sense key is zero and, for data out, the DataTransferLength that the
    // driver reports back is the whole length. For data in, that length is
    // what GetTransferredLength reports.
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override;
    void SetTimeout(int seconds) override;
    BOOL RescanDevices() override;
    // Opens the current device once more (attributes only) and leaves that
    // handle open; each call that succeeds adds one. FALSE when there is no
    // current device, it cannot be opened or the control call fails (that
    // handle is then closed again).
    BOOL DisableMediaChangeNotification() override;
    CString GetDeviceName() override;  // empty when no device is current
    // 0 after a request that failed as a whole or was not sent.
    uint32_t GetTransferredLength() override;
    // IOCTL_SCSI_GET_CAPABILITIES on the open device: FALSE when none is
    // open, the call fails or its answer stops before AlignmentMask.
    BOOL GetAdapterLimits(CAdapterLimits& limits) override;

    // What the transport holds, read-only.
    HANDLE GetDeviceHandle() const { return m_hDevice; }  // INVALID_HANDLE_VALUE when none is open
    BOOL IsReady() const { return m_bReady; }              // the last scan found a drive
    const std::vector<CSptiDevice>& GetDevices() const { return m_devices; }
    const CSptiDevice* GetCurrentDevice() const { return m_pCurrent; }
    int GetTimeout() const { return m_nTimeout; }
    // The lock held around each pass-through call: whoever takes it waits
    // for a running call to end.
    CRITICAL_SECTION& GetLock() { return m_lock; }

private:
    // Reads the new entry's address through a handle of its own, closed again.
    void ProbeAddress(CSptiDevice& device);
    // Opens a device path for commands into m_hDevice; true when valid.
    bool OpenDevice(const CString& path);
    void CloseDevice();

    // State, in this order.
    HANDLE m_hDevice;                   // open current device, or INVALID_HANDLE_VALUE
    CRITICAL_SECTION m_lock;            // held around each pass-through call
    BOOL m_bReady;                      // the last scan found a drive
    std::vector<CSptiDevice> m_devices; // scan order; the index is the device index
    CSptiDevice* m_pCurrent;            // an entry of m_devices, or null
    CCdCommandError m_lastError;        // sense record of the last request sent
    int m_nTimeout;                     // seconds, for every request
    uint32_t m_nTransferred;            // data bytes the last request moved
    CDeviceCalls* m_pCalls;
};

// The one pass-through transport of the process, created (and so scanned)
// on the first call; it lives until the process ends.
CSptiTransport* GetSptiTransport();
