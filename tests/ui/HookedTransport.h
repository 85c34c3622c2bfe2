// A transport that lets a test act at a chosen moment of a drive's use:
// hooks run before a drive is selected and before each packet goes out,
// then inner's transport does the work. The main dialog's tests put it
// over the simulated machine to change what the user's folder holds, or to
// press the dialog's buttons, while the dialog talks to the drive; so does
// the test build of the program (ZVP_TEST_SWAP).
#pragma once

#include <cstdint>
#include <functional>

#include "device/Transport.h"

class CHookedTransport : public CTransport {
public:
    explicit CHookedTransport(CTransport& inner) : m_inner(inner) {}

    // Either may be empty.
    std::function<void(uint32_t index)> beforeSelect;
    std::function<void(const uint8_t* packet, int packetLength)> beforePacket;

    int GetDeviceCount() override { return m_inner.GetDeviceCount(); }
    uint8_t GetLun() override { return m_inner.GetLun(); }
    CCdCommandError GetCommandError() override { return m_inner.GetCommandError(); }
    BOOL SelectDevice(uint32_t index) override
    {
        if (beforeSelect)
            beforeSelect(index);
        return m_inner.SelectDevice(index);
    }
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override
    {
        if (beforePacket)
            beforePacket(packet, packetLength);
        return m_inner.ExecutePacket(direction, packet, packetLength, buffer, length);
    }
    void SetTimeout(int seconds) override { m_inner.SetTimeout(seconds); }
    BOOL RescanDevices() override { return m_inner.RescanDevices(); }
    BOOL DisableMediaChangeNotification() override
    {
        return m_inner.DisableMediaChangeNotification();
    }
    CString GetDeviceName() override { return m_inner.GetDeviceName(); }

private:
    CTransport& m_inner;
};
