// A transport that lets a test act at a chosen moment of a drive's use:
// hooks run before a drive is selected and before each packet goes out,
// then inner's transport does the work. The main dialog's tests put it
// over the simulated machine to change what the user's folder holds, or to
// press the dialog's buttons, while the dialog talks to the drive; so does
// the test build of the program (ZVP_TEST_SWAP).
#pragma once

#include <cstdint>
#include <functional>

#include "tests/device/ForwardingTransport.h"

class CHookedTransport : public CForwardingTransport {
public:
    explicit CHookedTransport(CTransport& inner) : CForwardingTransport(inner) {}

    // Either may be empty.
    std::function<void(uint32_t index)> beforeSelect;
    std::function<void(const uint8_t* packet, int packetLength)> beforePacket;

    BOOL SelectDevice(uint32_t index) override
    {
        if (beforeSelect)
            beforeSelect(index);
        return CForwardingTransport::SelectDevice(index);
    }
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override
    {
        if (beforePacket)
            beforePacket(packet, packetLength);
        return CForwardingTransport::ExecutePacket(direction, packet, packetLength, buffer, length);
    }
};
