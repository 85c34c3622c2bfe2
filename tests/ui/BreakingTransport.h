// A transport that breaks: something other than a drive's refusal, thrown
// when the request itself goes wrong in a way the command device does not
// know. The main dialog's tests put it over the simulated transport, and
// so does the test build of the program (ZVP_TEST_BREAK).
#pragma once

#include <cstdint>
#include <stdexcept>

#include "device/Transport.h"

struct CTransportBroke : std::runtime_error {
    CTransportBroke() : std::runtime_error("the transport broke") {}
};

constexpr int kNeverBreak = -1;

// inner's transport, except that every packet with the operation code
// breakOn throws CTransportBroke instead of reaching a drive (kNeverBreak:
// none does).
class CBreakingTransport : public CTransport {
public:
    CBreakingTransport(CTransport& inner, int breakOn) : m_inner(inner), m_breakOn(breakOn) {}

    int GetDeviceCount() override { return m_inner.GetDeviceCount(); }
    uint8_t GetLun() override { return m_inner.GetLun(); }
    CCdCommandError GetCommandError() override { return m_inner.GetCommandError(); }
    BOOL SelectDevice(uint32_t index) override { return m_inner.SelectDevice(index); }
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override
    {
        if (packet != nullptr && packetLength > 0 && packet[0] == m_breakOn)
            throw CTransportBroke();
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
    int m_breakOn;
};
