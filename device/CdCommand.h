// The command device: builds the ATAPI packets of the commands the program
// sends (SPC/MMC layouts, multi-byte numbers most significant byte first),
// hands them to a transport, and throws the transport's CCdCommandError for
// every command that fails. It also passes the transport's device list
// through, so callers hold nothing else.
#pragma once

#include <cstdint>

#include "device/Transport.h"
#include "framework/CString.h"
#include "framework/Types.h"

class CCdCommand {
public:
    // Binds to the transport of that name, compared case-sensitively: "SPTI"
    // is the pass-through transport of the Windows build (created and scanned
    // on first use). Another name, and every name in the native build, binds
    // to a transport with no devices, on which every command fails. Defined
    // by each build (NamedTransport.cpp).
    explicit CCdCommand(const CString& transportName);
    // Binds to a given transport, which must outlive the command device.
    explicit CCdCommand(CTransport* transport);
    virtual ~CCdCommand() {}

    CCdCommand(const CCdCommand&) = delete;
    CCdCommand& operator=(const CCdCommand&) = delete;

    // Clears the first length bytes of buffer for data-in, runs the packet,
    // and returns TRUE; throws a copy of the transport's record when the
    // transport reports failure. Never returns FALSE. A data-out command
    // whose data did not all move is such a failure.
    BOOL Execute(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                 uint32_t length);

    // The packets. Each returns Execute's result; every failure throws.
    BOOL TestUnitReady();
    BOOL Inquiry(void* buffer, uint32_t length);        // allocation length 36 whatever length is
    BOOL VendorInquiry(void* buffer, uint32_t length);  // the same with control byte 0x80
    BOOL ModeSense10(void* buffer, uint32_t length, uint8_t page);
    BOOL GetConfiguration(void* buffer, uint32_t length, uint8_t rt, uint32_t feature);
    BOOL GetEventStatusNotification(void* buffer, uint32_t length, uint8_t classes);
    BOOL PreventAllowMediumRemoval(uint8_t prevent);
    BOOL WriteBufferMode4(void* buffer, uint32_t length, uint8_t control);
    BOOL WriteBufferMode6(void* buffer, uint32_t length, int bufferId, uint8_t control);
    BOOL WriteBufferMode7(uint8_t control);

    // Passed through to the transport unchanged.
    int GetDeviceCount() { return m_pTransport->GetDeviceCount(); }
    uint8_t GetLun() { return m_pTransport->GetLun(); }
    BOOL SelectDevice(uint32_t index) { return m_pTransport->SelectDevice(index); }
    void SetTimeout(int seconds) { m_pTransport->SetTimeout(seconds); }
    BOOL RescanDevices() { return m_pTransport->RescanDevices(); }
    BOOL DisableMediaChangeNotification() { return m_pTransport->DisableMediaChangeNotification(); }
    CString GetDeviceName() { return m_pTransport->GetDeviceName(); }
    BOOL GetAdapterLimits(CAdapterLimits& limits) { return m_pTransport->GetAdapterLimits(limits); }

    // The data bytes that the last Execute moved, as its transport reports
    // them and never more than its length: of a data-in command, the bytes
    // of the answer that arrived (the rest of the buffer is zero), also when
    // it threw. A reader of an answer looks at no byte past it.
    uint32_t GetTransferredLength();

    // OR-ed into byte 1 of GET EVENT STATUS NOTIFICATION (bit 0 is Polled).
    // 0 from construction; the readiness test sets it to 1 for good.
    uint8_t m_polled = 0;

private:
    // Logical unit number in bits 7 to 5 of packet byte 1.
    uint8_t LunBits() { return static_cast<uint8_t>(GetLun() << 5); }

    CTransport* m_pTransport;
    uint32_t m_lastLength = 0;  // the length given to the last Execute
};

// The one command device of the program, created at start-up on the
// pass-through transport; the drive scan and the update procedure send every
// command through it. Null until then.
extern CCdCommand* g_pCommand;
