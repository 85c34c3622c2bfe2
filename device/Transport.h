// What the command device needs of whatever carries its packets to drives:
// a list of devices, one of them current, and packet execution on it.
#pragma once

#include <cstdint>

#include "device/AdapterLimits.h"
#include "device/CdCommandError.h"
#include "framework/CString.h"
#include "framework/Types.h"

// Direction of a packet's data phase, as Execute and ExecutePacket take it.
constexpr uint8_t kDataNone = 0;
constexpr uint8_t kDataIn = 1;   // from the drive into the buffer
constexpr uint8_t kDataOut = 2;  // from the buffer to the drive

class CTransport {
public:
    virtual ~CTransport() {}

    // Number of devices in the list; 0 when it is empty.
    virtual int GetDeviceCount() = 0;
    // Logical unit number of the current device.
    virtual uint8_t GetLun() = 0;
    // Copy of the record that the last executed packet left; all zero before any.
    virtual CCdCommandError GetCommandError() = 0;
    // Makes entry index current and opens it. FALSE, with nothing changed, when
    // index is not below the count; FALSE when the device cannot be opened.
    virtual BOOL SelectDevice(uint32_t index) = 0;
    // Sends the packet with its data to the current device and waits for the
    // end of the command. TRUE only when it completed with status GOOD or
    // CONDITION MET, without a sense key and, for data out, with every byte
    // moved (JudgeCommandOutcome); after
    // FALSE, GetCommandError describes the failure. The data moves directly
    // to or from buffer, which must stay valid until it returns.
    virtual BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength,
                               void* buffer, uint32_t length) = 0;
    // Time-out in seconds for every following packet.
    virtual void SetTimeout(int seconds) = 0;
    // Rebuilds the list from the machine's drives: TRUE when it holds at least
    // one device; afterwards the first is current and none is open.
    virtual BOOL RescanDevices() = 0;
    // Stops the system's media change notification for the current device
    // until the process ends; FALSE when that fails or cannot be done.
    virtual BOOL DisableMediaChangeNotification() = 0;
    // Short name of the current device as the user sees it, such as E:.
    virtual CString GetDeviceName() = 0;

    // The data bytes that the last packet moved, never more than its
    // length: for data in, the bytes of the answer that arrived, which are
    // all that may be read of it. 0 for a packet without a data phase and
    // for one that failed as a whole or was never sent. A transport that
    // cannot tell returns kTransferredAsAsked: the whole length counts.
    static constexpr uint32_t kTransferredAsAsked = 0xFFFFFFFFu;
    virtual uint32_t GetTransferredLength() { return kTransferredAsAsked; }
    // The limits of the adapter behind the open current device, for a
    // caller that must know before it sends a block whether one request can
    // carry it. FALSE, with limits unchanged, when they are not known.
    virtual BOOL GetAdapterLimits(CAdapterLimits& limits)
    {
        (void)limits;
        return FALSE;
    }
};
