// A transport that breaks: something other than a drive's refusal, thrown
// when the request itself goes wrong in a way the command device does not
// know. The main dialog's tests put it over the simulated transport, and
// so does the test build of the program (ZVP_TEST_BREAK).
#pragma once

#include <cstdint>
#include <stdexcept>

#include "tests/device/ForwardingTransport.h"

struct CTransportBroke : std::runtime_error {
    CTransportBroke() : std::runtime_error("the transport broke") {}
};

constexpr int kNeverBreak = -1;

// inner's transport, except that every packet with the operation code
// breakOn throws CTransportBroke instead of reaching a drive (kNeverBreak:
// none does).
class CBreakingTransport : public CForwardingTransport {
public:
    CBreakingTransport(CTransport& inner, int breakOn)
        : CForwardingTransport(inner), m_breakOn(breakOn)
    {
    }

    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override
    {
        if (packet != nullptr && packetLength > 0 && packet[0] == m_breakOn)
            throw CTransportBroke();
        return CForwardingTransport::ExecutePacket(direction, packet, packetLength, buffer, length);
    }

private:
    int m_breakOn;
};
