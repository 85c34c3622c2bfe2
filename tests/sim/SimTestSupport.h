// Shared pieces of the simulated drive's tests: a machine with one drive,
// selected, and the command device on it; and the sense values a refusal
// carries.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "device/CdCommand.h"
#include "sim/SimTransport.h"

namespace sim_test {

// Key byte, ASC and ASCQ as the standards number them.
struct Sense {
    uint8_t key;
    uint8_t asc;
    uint8_t ascq;
};

inline bool operator==(const Sense& a, const Sense& b)
{
    return a.key == b.key && a.asc == b.asc && a.ascq == b.ascq;
}

inline std::ostream& operator<<(std::ostream& out, const Sense& s)
{
    return out << std::hex << "key " << int(s.key) << " asc " << int(s.asc) << " ascq "
               << int(s.ascq) << std::dec;
}

constexpr Sense kNoSense = {0x00, 0x00, 0x00};
constexpr Sense kInvalidOpcode = {0x05, 0x20, 0x00};
constexpr Sense kInvalidField = {0x05, 0x24, 0x00};
constexpr Sense kInvalidParameterList = {0x05, 0x26, 0x00};
constexpr Sense kPowerOn = {0x06, 0x29, 0x00};
constexpr Sense kMediumChanged = {0x06, 0x28, 0x00};
constexpr Sense kNoDiscTrayClosed = {0x02, 0x3A, 0x01};
constexpr Sense kNoDiscTrayOpen = {0x02, 0x3A, 0x02};

// The values of a record, checked against the fixed-format bytes it holds.
inline Sense SenseOf(const CCdCommandError& error)
{
    const Sense values = {error.m_senseKey, error.m_asc, error.m_ascq};
    const Sense bytes = {error.m_senseData[2], error.m_senseData[12], error.m_senseData[13]};
    EXPECT_EQ(values, bytes) << "the record's values come from its sense bytes";
    return values;
}

// What a command ended with: kNoSense when it completed, else the sense of
// the error it threw.
template <typename Command>
Sense Outcome(Command&& run)
{
    try {
        run();
    } catch (const CCdCommandError& error) {
        return SenseOf(error);
    }
    return kNoSense;
}

// A machine with one drive (the default one unless given), selected, and a
// command device with the Polled bit set, as after the first readiness test.
class OneDrive : public ::testing::Test {
protected:
    explicit OneDrive(const CSimDrive& drive = CSimDrive())
        : transport(std::vector<CSimDrive>{drive}), command(&transport)
    {
        command.m_polled = 1;
    }

    void SetUp() override { ASSERT_TRUE(command.SelectDevice(0)); }

    CSimDrive& Drive() { return transport.Drive(0); }

    // Sends a raw packet of length bytes straight to the transport.
    BOOL Send(std::vector<uint8_t> packet, uint8_t direction, void* buffer, uint32_t length)
    {
        return transport.ExecutePacket(direction, packet.data(), static_cast<int>(packet.size()),
                                       buffer, length);
    }

    CSimTransport transport;
    CCdCommand command;
};

// The same drive with a disc loaded, so that TEST UNIT READY completes
// unless something else is pending.
class LoadedDrive : public OneDrive {
protected:
    void SetUp() override
    {
        OneDrive::SetUp();
        Drive().SetMedium({true, false});
    }

    Sense TestUnitReady()
    {
        return Outcome([&] { command.TestUnitReady(); });
    }
};

}  // namespace sim_test
