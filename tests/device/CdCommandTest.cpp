// The command device against the simulated drive: the packet of every
// operation byte for byte, and how refusals come back.
#include "device/CdCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sim/SimTransport.h"

namespace {

// Drives CCdCommand through CSimTransport, which stands in for a real drive and logs every packet
// it is given. A test sets up a CSimDrive, with faults where a refusal is wanted, builds the
// transport from it, selects the device and then sends commands. The packet table is checked
// against that log for two LUNs, while the other tests look at the thrown CCdCommandError, the
// contents of the data buffer and the calls handed on to the transport. A command either succeeds
// or throws, so refusals are caught as exceptions.
std::vector<uint8_t> PacketBytes(const SimPacket& p)
{
    return std::vector<uint8_t>(p.packet, p.packet + p.packetLength);
}

// A drive that takes every command of the table: a disc inside, so that TEST
// UNIT READY passes; the command device's Polled bit is set by the caller.
CSimDrive DriveWithLun(uint8_t lun)
{
    CSimDrive drive;
    drive.lun = lun;
    drive.SetMedium({true, false});
    return drive;
}

// One operation with everything the transport should see of it. The length is the transfer length
// handed over with the packet, which can differ from the length inside the packet: Inquiry with 96
// bytes transfers 96 but asks the drive for 36.
struct PacketCase {
    const char* name;
    std::function<void(CCdCommand&, uint8_t*)> send;
    std::vector<uint8_t> lun0;  // packet as sent with LUN 0
    std::vector<uint8_t> lun1;  // and with LUN 1
    uint8_t direction;
    bool withBuffer;
    uint32_t length;
};

const std::vector<PacketCase>& PacketCases()
{
    // Where a packet carries the LUN, it sits in the top three bits of byte 1, so LUN 1 adds 0x20:
    // request type 2 of GET CONFIGURATION turns 0x02 into 0x22. TEST UNIT READY, INQUIRY and WRITE
    // BUFFER are the same for both LUNs. Multi-byte lengths go high byte first, so 300 becomes 01
    // 2C, and a value too wide for its field loses its upper bits: buffer id 300 is sent as 2C.
    static const std::vector<PacketCase> cases = {
        {"TestUnitReady", [](CCdCommand& c, uint8_t*) { c.TestUnitReady(); },
         {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, kDataNone, false, 0},
        {"Inquiry 36", [](CCdCommand& c, uint8_t* b) { c.Inquiry(b, 36); },
         {0x12, 0, 0, 0, 0x24, 0}, {0x12, 0, 0, 0, 0x24, 0}, kDataIn, true, 36},
        {"Inquiry 96 still asks for 36",
         [](CCdCommand& c, uint8_t* b) { c.Inquiry(b, 96); },
         {0x12, 0, 0, 0, 0x24, 0}, {0x12, 0, 0, 0, 0x24, 0}, kDataIn, true, 96},
        {"VendorInquiry", [](CCdCommand& c, uint8_t* b) { c.VendorInquiry(b, 36); },
         {0x12, 0, 0, 0, 0x24, 0x80}, {0x12, 0, 0, 0, 0x24, 0x80}, kDataIn, true, 36},
        {"ModeSense10 page 1", [](CCdCommand& c, uint8_t* b) { c.ModeSense10(b, 8, 0x01); },
         {0x5A, 0, 0x01, 0, 0, 0, 0, 0, 8, 0}, {0x5A, 0x20, 0x01, 0, 0, 0, 0, 0, 8, 0},
         kDataIn, true, 8},
        {"ModeSense10 page control and long length",
         [](CCdCommand& c, uint8_t* b) { c.ModeSense10(b, 0x1234, 0xC1); },
         {0x5A, 0, 0xC1, 0, 0, 0, 0, 0x12, 0x34, 0}, {0x5A, 0x20, 0xC1, 0, 0, 0, 0, 0x12, 0x34, 0},
         kDataIn, true, 0x1234},
        {"GetConfiguration rt 2 feature 3",
         [](CCdCommand& c, uint8_t* b) { c.GetConfiguration(b, 16, 2, 3); },
         {0x46, 0x02, 0, 0x03, 0, 0, 0, 0, 16, 0}, {0x46, 0x22, 0, 0x03, 0, 0, 0, 0, 16, 0},
         kDataIn, true, 16},
        {"GetConfiguration keeps the low 16 bits of the feature",
         [](CCdCommand& c, uint8_t* b) { c.GetConfiguration(b, 16, 1, 0x12345); },
         {0x46, 0x01, 0x23, 0x45, 0, 0, 0, 0, 16, 0}, {0x46, 0x21, 0x23, 0x45, 0, 0, 0, 0, 16, 0},
         kDataIn, true, 16},
        {"GetEventStatusNotification media class",
         [](CCdCommand& c, uint8_t* b) {
             // The Polled bit in byte 1 comes from this member and not from an argument. The case
             // after this one leaves it alone and expects the bit to be clear.
             c.m_polled = 1;
             c.GetEventStatusNotification(b, 8, 0x10);
         },
         {0x4A, 0x01, 0, 0, 0x10, 0, 0, 0, 8, 0}, {0x4A, 0x21, 0, 0, 0x10, 0, 0, 0, 8, 0},
         kDataIn, true, 8},
        {"GetEventStatusNotification before the Polled bit is set",
         [](CCdCommand& c, uint8_t* b) { c.GetEventStatusNotification(b, 8, 0x10); },
         {0x4A, 0x00, 0, 0, 0x10, 0, 0, 0, 8, 0}, {0x4A, 0x20, 0, 0, 0x10, 0, 0, 0, 8, 0},
         kDataIn, true, 8},
        {"PreventAllowMediumRemoval 1", [](CCdCommand& c, uint8_t*) { c.PreventAllowMediumRemoval(1); },
         {0x1E, 0, 0, 0, 0x01, 0}, {0x1E, 0x20, 0, 0, 0x01, 0}, kDataNone, false, 0},
        {"PreventAllowMediumRemoval passes all 8 bits",
         [](CCdCommand& c, uint8_t*) { c.PreventAllowMediumRemoval(0x83); },
         {0x1E, 0, 0, 0, 0x83, 0}, {0x1E, 0x20, 0, 0, 0x83, 0}, kDataNone, false, 0},
        {"WriteBufferMode4 length 300 control 0x40",
         [](CCdCommand& c, uint8_t* b) { c.WriteBufferMode4(b, 300, 0x40); },
         {0x3B, 0x04, 0, 0, 0, 0, 0x00, 0x01, 0x2C, 0x40, 0, 0},
         {0x3B, 0x04, 0, 0, 0, 0, 0x00, 0x01, 0x2C, 0x40, 0, 0}, kDataOut, true, 300},
        {"WriteBufferMode6 buffer id 300", [](CCdCommand& c, uint8_t* b) { c.WriteBufferMode6(b, 32, 300, 0xC0); },
         {0x3B, 0x06, 0x2C, 0, 0, 0, 0x00, 0x00, 0x20, 0xC0, 0, 0},
         {0x3B, 0x06, 0x2C, 0, 0, 0, 0x00, 0x00, 0x20, 0xC0, 0, 0}, kDataOut, true, 32},
        {"WriteBufferMode6 keeps 24 bits of the length",
         [](CCdCommand& c, uint8_t* b) { c.WriteBufferMode6(b, 0x01ABCDEF, 2, 0x40); },
         {0x3B, 0x06, 0x02, 0, 0, 0, 0xAB, 0xCD, 0xEF, 0x40, 0, 0},
         {0x3B, 0x06, 0x02, 0, 0, 0, 0xAB, 0xCD, 0xEF, 0x40, 0, 0}, kDataOut, true, 0x01ABCDEF},
        {"WriteBufferMode7", [](CCdCommand& c, uint8_t*) { c.WriteBufferMode7(0x40); },
         {0x3B, 0x07, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0},
         {0x3B, 0x07, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0}, kDataNone, false, 0},
    };
    return cases;
}

TEST(CdCommand, SendsEachPacketExactly)
{
    for (uint8_t lun : {0, 1}) {
        for (const PacketCase& c : PacketCases()) {
            // Each case gets its own transport and command device, so the log starts empty and a
            // Polled bit set by one case does not reach the next.
            CSimTransport transport({DriveWithLun(lun)});
            CCdCommand command(&transport);
            ASSERT_TRUE(command.SelectDevice(0));
            // The buffer is as long as the whole transfer, 28,036,591 bytes in the 0x01ABCDEF
            // case, since the packet's 24-bit length does not limit the length given to the
            // transport. The minimum of 96 keeps the pointer usable for commands without data.
            std::vector<uint8_t> buffer(std::max<uint32_t>(c.length, 96));
            try {
                c.send(command, buffer.data());
            } catch (const CCdCommandError&) {
                // Only the packet matters here; answers are tested elsewhere.
            }
            // Exactly one packet: selecting the device sends none, and a refused command is not
            // followed by a request of its own for the sense data.
            ASSERT_EQ(transport.Log().size(), 1u) << c.name;
            const SimPacket& sent = transport.Log().back();
            EXPECT_EQ(PacketBytes(sent), lun == 0 ? c.lun0 : c.lun1) << c.name << " LUN " << int(lun);
            EXPECT_EQ(sent.direction, c.direction) << c.name;
            // The caller's own pointer has to arrive, not that of a copy, and commands without
            // data must pass none.
            EXPECT_EQ(sent.buffer, c.withBuffer ? buffer.data() : nullptr) << c.name;
            EXPECT_EQ(sent.length, c.length) << c.name;
        }
    }
}

TEST(CdCommand, RefusedCommandThrowsTheTransportsRecord)
{
    CSimDrive drive = DriveWithLun(0);
    SimFault fault;
    fault.opcode = 0x5A;
    fault.kind = SimFaultKind::Sense;
    fault.sense = {0x25, 0x24, 0x00};  // ILLEGAL REQUEST with ILI, invalid field in CDB
    // The fault is added before the transport is built, because the transport is given a copy of
    // the drive.
    drive.AddFault(fault);
    CSimTransport transport({drive});
    CCdCommand command(&transport);
    ASSERT_TRUE(command.SelectDevice(0));

    uint8_t buffer[8];
    try {
        command.ModeSense10(buffer, sizeof buffer, 0x01);
        FAIL() << "MODE SENSE was refused and must throw";
    } catch (const CCdCommandError& e) {
        // The key byte is kept whole, flags included: 0x25 is key 5 with the ILI bit 0x20. Code
        // that compares the key alone has to mask it first.
        EXPECT_EQ(e.m_senseKey, 0x25);
        EXPECT_EQ(e.m_asc, 0x24);
        EXPECT_EQ(e.m_ascq, 0x00);
        // This is fixed-format sense: the key in byte 2, the additional length 10 in byte 7, and
        // the two code bytes in 12 and 13.
        const std::vector<uint8_t> expected = {0x70, 0, 0x25, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0};
        EXPECT_EQ(std::vector<uint8_t>(e.m_senseData, e.m_senseData + 14), expected);
        const CCdCommandError record = transport.GetCommandError();
        // The whole object is compared byte by byte, so the exception must equal the transport's
        // record in the raw sense data as well as in the decoded fields.
        EXPECT_EQ(std::memcmp(&record, &e, sizeof e), 0);
    }
}

TEST(CdCommand, FailureWithoutSenseThrowsAnAllZeroError)
{
    CSimDrive drive = DriveWithLun(0);
    SimFault fault;
    // Opcode 0 is TEST UNIT READY, so the event request sent first does not meet this fault and
    // brings back real sense data.
    fault.opcode = 0x00;
    fault.kind = SimFaultKind::NoSense;
    drive.AddFault(fault);
    CSimTransport transport({drive});
    CCdCommand command(&transport);
    ASSERT_TRUE(command.SelectDevice(0));

    // A refusal first, so that the zero record is not just the initial one:
    // the drive refuses the event request without the Polled bit.
    bool refused = false;
    try {
        command.GetEventStatusNotification(nullptr, 0, 0x10);
    } catch (const CCdCommandError& e) {
        refused = true;
        EXPECT_NE(e.m_senseKey, 0);
    }
    // Without this check the test could pass on a record that had been zero from the start.
    ASSERT_TRUE(refused) << "the refusal that leaves a non-zero record must throw";
    try {
        command.TestUnitReady();
        FAIL() << "the request failed and must throw";
    } catch (const CCdCommandError& e) {
        const CCdCommandError zero;
        EXPECT_EQ(std::memcmp(&e, &zero, sizeof e), 0);
    }
}

TEST(CdCommand, DataInBufferIsZeroWhereTheDriveSentNothing)
{
    CSimTransport transport({DriveWithLun(0)});
    CCdCommand command(&transport);
    ASSERT_TRUE(command.SelectDevice(0));

    uint8_t buffer[100];
    std::memset(buffer, 0xAA, sizeof buffer);
    // The packet asks for 36 bytes while the transfer is 96 long. Bytes 36 to 95 must therefore
    // have been cleared, and bytes 96 to 99 must still hold the 0xAA fill.
    ASSERT_TRUE(command.Inquiry(buffer, 96));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 8), 8), "KELM    ");
    for (size_t i = 36; i < 96; ++i)
        ASSERT_EQ(buffer[i], 0) << "byte " << i;
    for (size_t i = 96; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], 0xAA) << "past the transfer length, byte " << i;

    // A refused data-in command leaves the whole transfer length zero.
    std::memset(buffer, 0xAA, sizeof buffer);
    // The Polled bit is not set on this command device, so the drive refuses. The buffer is
    // cleared all the same, and a caller that catches the error finds zeros and no old contents.
    EXPECT_THROW(command.GetEventStatusNotification(buffer, 8, 0x10), CCdCommandError);
    for (size_t i = 0; i < 8; ++i)
        ASSERT_EQ(buffer[i], 0) << "byte " << i;
    EXPECT_EQ(buffer[8], 0xAA);
}

TEST(CdCommand, ExecuteReturnsTrueOrThrows)
{
    CSimTransport transport({DriveWithLun(0)});
    CCdCommand command(&transport);
    ASSERT_TRUE(command.SelectDevice(0));
    const uint8_t testUnitReady[6] = {};
    // Six zero bytes are a TEST UNIT READY packet, which passes because the drive has a disc
    // inside.
    EXPECT_EQ(command.Execute(kDataNone, testUnitReady, 6, nullptr, 0), TRUE);
    const uint8_t unknown[6] = {0xFF};
    EXPECT_THROW(command.Execute(kDataNone, unknown, 6, nullptr, 0), CCdCommandError);
}

TEST(CdCommand, PassesTheDeviceListThrough)
{
    CSimDrive e = DriveWithLun(0);
    CSimDrive f = DriveWithLun(2);
    f.name = "F:";
    CSimTransport transport({e, f});
    CCdCommand command(&transport);

    EXPECT_EQ(command.GetDeviceCount(), 2);
    // The first drive is the current one before any call to SelectDevice.
    EXPECT_EQ(command.GetDeviceName(), "E:");
    EXPECT_TRUE(command.SelectDevice(1));
    EXPECT_EQ(command.GetDeviceName(), "F:");
    EXPECT_EQ(command.GetLun(), 2);
    // With two drives the valid indexes are 0 and 1, so 2 is the first one refused.
    EXPECT_FALSE(command.SelectDevice(2));
    command.SetTimeout(90);
    EXPECT_EQ(transport.GetTimeout(), 90);
    EXPECT_TRUE(command.DisableMediaChangeNotification());
    EXPECT_EQ(transport.GetNotificationRequests(), 1);

    transport.DetachAllDrives();
    // With no drive left the rescan itself reports failure, and the count drops to 0.
    EXPECT_FALSE(command.RescanDevices());
    EXPECT_EQ(command.GetDeviceCount(), 0);
}

}  // namespace
