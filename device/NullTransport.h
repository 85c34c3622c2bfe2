// A transport without devices, for a command device bound to a name that
// stands for no transport: the list is empty and every packet fails with an
// all-zero record.
#pragma once

#include "device/Transport.h"

class CNullTransport : public CTransport {
public:
    int GetDeviceCount() override { return 0; }
    uint8_t GetLun() override { return 0; }
    CCdCommandError GetCommandError() override { return CCdCommandError(); }
    BOOL SelectDevice(uint32_t) override { return FALSE; }
    BOOL ExecutePacket(uint8_t, const uint8_t*, int, void*, uint32_t) override { return FALSE; }
    void SetTimeout(int) override {}
    BOOL RescanDevices() override { return FALSE; }
    BOOL DisableMediaChangeNotification() override { return FALSE; }
    CString GetDeviceName() override { return CString(); }
    uint32_t GetTransferredLength() override { return 0; }

    // The one instance, which lives until the process ends.
    static CNullTransport* Get();
};
