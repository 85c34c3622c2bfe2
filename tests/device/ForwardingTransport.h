// A transport that hands every operation to another one: the base of the
// tests' transports that change one thing about a drive's use (a packet
// that breaks, a hook at a chosen moment) and leave the rest to inner.
#pragma once

#include <cstdint>

#include "device/Transport.h"

class CForwardingTransport : public CTransport {
public:
    explicit CForwardingTransport(CTransport& inner) : m_inner(inner) {}

    int GetDeviceCount() override { return m_inner.GetDeviceCount(); }
    uint8_t GetLun() override { return m_inner.GetLun(); }
    CCdCommandError GetCommandError() override { return m_inner.GetCommandError(); }
    BOOL SelectDevice(uint32_t index) override { return m_inner.SelectDevice(index); }
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override
    {
        return m_inner.ExecutePacket(direction, packet, packetLength, buffer, length);
    }
    void SetTimeout(int seconds) override { m_inner.SetTimeout(seconds); }
    BOOL RescanDevices() override { return m_inner.RescanDevices(); }
    BOOL DisableMediaChangeNotification() override
    {
        return m_inner.DisableMediaChangeNotification();
    }
    CString GetDeviceName() override { return m_inner.GetDeviceName(); }
    uint32_t GetTransferredLength() override { return m_inner.GetTransferredLength(); }
    BOOL GetAdapterLimits(CAdapterLimits& limits) override { return m_inner.GetAdapterLimits(limits); }

private:
    CTransport& m_inner;
};
