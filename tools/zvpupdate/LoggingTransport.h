// A transport in front of another that writes every packet it passes on as
// one line of the command log (device/CommandLogLine.h) to a file, with the
// time the drive took: zvpupdate's --log. Everything else is passed through.
#pragma once

#include <cstdio>
#include <functional>

#include "device/Transport.h"

class CLoggingTransport : public CTransport {
public:
    // Passes to inner (not owned); lines go to file (not owned, may be
    // null: nothing written). now gives microseconds from any start.
    CLoggingTransport(CTransport& inner, std::FILE* file, std::function<uint64_t()> now);

    int GetDeviceCount() override { return m_inner.GetDeviceCount(); }
    uint8_t GetLun() override { return m_inner.GetLun(); }
    CCdCommandError GetCommandError() override { return m_inner.GetCommandError(); }
    BOOL SelectDevice(uint32_t index) override { return m_inner.SelectDevice(index); }
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override;
    void SetTimeout(int seconds) override { m_inner.SetTimeout(seconds); }
    BOOL RescanDevices() override { return m_inner.RescanDevices(); }
    BOOL DisableMediaChangeNotification() override { return m_inner.DisableMediaChangeNotification(); }
    CString GetDeviceName() override { return m_inner.GetDeviceName(); }
    uint32_t GetTransferredLength() override { return m_inner.GetTransferredLength(); }
    BOOL GetAdapterLimits(CAdapterLimits& limits) override { return m_inner.GetAdapterLimits(limits); }

private:
    CTransport& m_inner;
    std::FILE* m_file;
    std::function<uint64_t()> m_now;
};
