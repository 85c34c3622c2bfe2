// The pass-through request as it reaches the driver, and what the transport
// makes of the driver's answer: checked byte for byte against the 32-bit
// layout, through device calls that answer like a drive.
#include <windows.h>
#include <winioctl.h>
#include <ntddscsi.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "device/CdCommand.h"
#include "device/win/SptiTransport.h"
#include "tests/device/win/FakeDeviceCalls.h"

namespace {

using RequestBytes = std::array<uint8_t, 80>;

// Stores the low byte first, as the little-endian layout has it. Bits above 16 are dropped, and
// Put32 relies on that when it passes its whole value for the lower half.
void Put16(RequestBytes& bytes, size_t offset, uint32_t value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Two little-endian halves: 0x8000 at offset 12 becomes 00 80 00 00 in bytes 12 to 15.
void Put32(RequestBytes& bytes, size_t offset, uint32_t value)
{
    Put16(bytes, offset, value);
    Put16(bytes, offset + 2, value >> 16);
}

// Takes the raw 80 bytes, gaps included. A comparison with Expected() therefore also fails when
// the transport leaves stray values in bytes 9 to 11 before the length or 44 to 47 before the
// sense area.
RequestBytes BytesOf(const PassThroughRequest& request)
{
    RequestBytes bytes;
    std::memcpy(bytes.data(), &request, bytes.size());
    return bytes;
}

// The request holds the buffer as a 32-bit address, so the cast keeps the whole pointer in a
// 32-bit build. A null buffer gives 0, which is what a request without data must carry.
uint32_t AddressOf(const void* buffer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer));
}

// One CD-ROM drive on E: with SCSI address port 1, path 2, target 3, LUN 4.
class SptiRequest : public ::testing::Test {
protected:
    // Registers the drive before the first Transport() call builds the transport, so that
    // SelectDevice(0) has E: to find. The three address parts differ from each other and from
    // zero, so a swapped or forgotten one shows in the byte comparison.
    SptiRequest()
    {
        FakeDrive drive;
        drive.pathId = 2;
        drive.targetId = 3;
        drive.lun = 4;
        m_calls.drives['E'] = drive;
    }

    // The transport, scanned, with E: selected.
    CSptiTransport& Transport()
    {
        // Built on first use and then kept: the timeout, the error record and the open device
        // carry over from one call to the next within a test. Tests that look at the record must
        // therefore load or clear it themselves.
        if (m_transport == nullptr) {
            m_transport.reset(new CSptiTransport(m_calls));
            EXPECT_TRUE(m_transport->SelectDevice(0));
        }
        return *m_transport;
    }

    // The request as the table of the 32-bit layout has it, built byte by
    // byte: everything not named is zero.
    static RequestBytes Expected(const std::vector<uint8_t>& packet, uint8_t dataIn,
                                 uint32_t buffer, uint32_t length, uint32_t timeout)
    {
        // The zero start also covers the status in byte 2, the gaps and the sense area, so a
        // request has to leave with all of these cleared.
        RequestBytes bytes = {};
        // The structure without the sense area: the Cdb starts at 28 and takes 16 bytes, 28 + 16 =
        // 44.
        Put16(bytes, 0, 44);  // Length
        bytes[3] = 2;         // PathId
        bytes[4] = 3;         // TargetId
        bytes[5] = 4;         // Lun
        bytes[6] = static_cast<uint8_t>(packet.size());
        bytes[7] = 14;        // SenseInfoLength
        bytes[8] = dataIn;
        Put32(bytes, 12, length);
        Put32(bytes, 16, timeout);
        Put32(bytes, 20, buffer);
        // Four filler bytes follow the 44, so the sense area begins at 48 and runs to the end of
        // the 80 bytes. That is more room than the 14 bytes asked for in byte 7.
        Put32(bytes, 24, 48);  // SenseInfoOffset
        // The packet may have at most 16 bytes here; a longer one would run past byte 43 into the
        // filler and sense area. Shorter packets leave zeros behind them.
        std::copy(packet.begin(), packet.end(), bytes.begin() + 28);
        return bytes;
    }

    // Declared before m_transport so that it is destroyed after it: the transport makes its device
    // calls through this object.
    CFakeDeviceCalls m_calls;
    std::unique_ptr<CSptiTransport> m_transport;
};

// One call of ExecutePacket and the one byte of the request that is not a plain copy of its
// arguments. Without a buffer the test passes a null pointer.
struct RequestCase {
    const char* name;
    uint8_t direction;
    std::vector<uint8_t> packet;
    bool withBuffer;
    uint32_t length;
    uint8_t dataIn;  // as the driver must see it
};

// Packet lengths of 6, 10, 12 and 16 bytes, with each of the three known directions: out gives 0,
// in gives 1, none gives 2. The code 7 has no translation and must arrive as 7.
const RequestCase kRequestCases[] = {
    {"TEST UNIT READY, no data", kDataNone, {0x00, 0, 0, 0, 0, 0}, false, 0, 2},
    {"INQUIRY, data in", kDataIn, {0x12, 0, 0, 0, 0x24, 0x80}, true, 36, 1},
    {"MODE SENSE(10), data in", kDataIn, {0x5A, 0x20, 0x01, 0, 0, 0, 0, 0, 8, 0}, true, 8, 1},
    {"10-byte packet padded after byte 9", kDataIn,
     {0x46, 0x22, 0x00, 0x03, 0xA4, 0xA5, 0xA6, 0x00, 0x10, 0xA9}, true, 16, 1},
    {"WRITE BUFFER mode 6, data out", kDataOut,
     {0x3B, 0x06, 0x2C, 0, 0, 0, 0x00, 0x80, 0x00, 0xC0, 0, 0}, true, 0x8000, 0},
    {"WRITE BUFFER mode 7, no data", kDataNone,
     {0x3B, 0x07, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0}, false, 0, 2},
    {"a 16-byte packet fills the Cdb", kDataIn,
     {0xA1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xF0}, true, 4, 1},
    {"an unknown direction code goes to the driver unchanged", 7, {0x00, 0, 0, 0, 0, 0}, false,
     0, 7},
};

TEST_F(SptiRequest, ReachesTheDriverAsTheLayoutDescribes)
{
    std::vector<uint8_t> buffer(0x8000, 0x5A);
    for (const RequestCase& c : kRequestCases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that requests[0] below belongs to this case and a second
        // request would be noticed.
        m_calls.controls.clear();
        m_calls.requests.clear();
        void* data = c.withBuffer ? buffer.data() : nullptr;
        // The caller's packet sits in a longer array: only its own bytes may go.
        std::vector<uint8_t> packet = c.packet;
        // With a 6-byte packet, bytes 6 to 31 of the array are 0xEE. A transport that copied a
        // full 16 bytes would put 0xEE into Cdb bytes 6 to 15, where Expected() has zeros.
        packet.resize(32, 0xEE);
        Transport().ExecutePacket(c.direction, packet.data(), static_cast<int>(c.packet.size()),
                                  data, c.length);

        ASSERT_EQ(m_calls.requests.size(), 1u);
        // 10 is the timeout in force when SetTimeout has not been called.
        EXPECT_EQ(BytesOf(m_calls.requests[0]),
                  Expected(c.packet, c.dataIn, AddressOf(data), c.length, 10));

        // The last entry, not the first: in the first round Transport() is built after the
        // clearing above, so its own device calls may be recorded ahead of the request.
        const FakeControl& control = m_calls.controls.back();
        EXPECT_EQ(control.path, "\\\\.\\E:");
        // IOCTL_SCSI_PASS_THROUGH_DIRECT spelled out: device type 4 << 16, read and write access 3
        // << 14, function 0x405 << 2.
        EXPECT_EQ(control.code, 0x0004D014u);
        EXPECT_EQ(control.inputSize, 80u);
        EXPECT_EQ(control.outputSize, 80u);
        // One structure serves both ways, so the status, sense and length the driver writes back
        // land where the transport reads them.
        EXPECT_EQ(control.inputPointer, control.outputPointer);
        EXPECT_FALSE(control.overlapped);
    }
}

// The timeout is read when a request is built: a change applies from the next request on and stays
// until it is changed again.
TEST_F(SptiRequest, CarriesTheTimeoutInForce)
{
    const uint8_t packet[12] = {0x3B, 0x07};
    const int expected[] = {10, 90, 10};
    Transport().ExecutePacket(kDataNone, packet, 12, nullptr, 0);
    Transport().SetTimeout(90);
    Transport().ExecutePacket(kDataNone, packet, 12, nullptr, 0);
    Transport().SetTimeout(10);
    Transport().ExecutePacket(kDataNone, packet, 12, nullptr, 0);
    // Stops the test here on a wrong count, because the loop indexes three entries.
    ASSERT_EQ(m_calls.requests.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_calls.requests[i].TimeOutValue, static_cast<uint32_t>(expected[i])) << i;
}

TEST_F(SptiRequest, DataMovesThroughTheCallersBuffer)
{
    // The drive writes its INQUIRY answer straight to the address in the
    // request, and reads a WRITE BUFFER block from it.
    std::vector<uint8_t> seenByDrive;
    // The callback refers to locals of this test but is stored in the fixture, so no request may
    // be sent once the test body has returned. It treats any opcode other than INQUIRY as data out
    // and reads from the buffer.
    m_calls.answer = [&](const std::string&, PassThroughRequest& request) {
        uint8_t* data = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(request.DataBuffer));
        if (request.Cdb[0] == 0x12)
            std::memcpy(data, "\x05\x80\x00\x32", 4);
        else
            seenByDrive.assign(data, data + request.DataTransferLength);
        return TRUE;
    };
    CCdCommand command(&Transport());
    uint8_t answer[36];
    // A fill the drive does not write: it supplies four bytes, so answer[4] can be 0 only if the
    // buffer was cleared before the request went out.
    std::memset(answer, 0xFF, sizeof answer);
    EXPECT_TRUE(command.Inquiry(answer, sizeof answer));
    EXPECT_EQ(answer[0], 0x05);
    EXPECT_EQ(answer[3], 0x32);
    EXPECT_EQ(answer[4], 0x00) << "the rest of a data-in buffer is cleared";

    std::vector<uint8_t> block(300);
    // A running pattern, cut to a byte (i = 37 gives 259, stored as 3), so that shifted or missing
    // data does not compare equal. The drive copies DataTransferLength bytes, which puts the
    // length of 300 under test too.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7);
    EXPECT_TRUE(command.WriteBufferMode6(block.data(), 300, 1, 0));
    EXPECT_EQ(seenByDrive, block);
}

// Covers one byte more than the 16 of the Cdb, a negative length and a null packet. Each must be
// refused before any device call, yet with the same all-zero record as a request the driver
// rejects.
TEST_F(SptiRequest, PacketThatDoesNotFitTheCdbIsNeverSent)
{
    // Sense data is loaded first; otherwise a record that was simply never touched would pass the
    // comparison with zero.
    Transport().GetCommandError().SetSenseData(FixedSense(0x06, 0x28, 0x00).data());
    const std::vector<uint8_t> packet(17, 0x3B);
    EXPECT_FALSE(Transport().ExecutePacket(kDataNone, packet.data(), 17, nullptr, 0));
    EXPECT_FALSE(Transport().ExecutePacket(kDataNone, packet.data(), -1, nullptr, 0));
    EXPECT_FALSE(Transport().ExecutePacket(kDataNone, nullptr, 6, nullptr, 0));
    EXPECT_TRUE(m_calls.requests.empty());
    const CCdCommandError zero;
    const CCdCommandError record = Transport().GetCommandError();
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof zero), 0) << "it fails as a whole";
}

// What the driver and the drive answer, and what the transport reports.
struct OutcomeCase {
    const char* name;
    BOOL callResult;
    std::vector<uint8_t> sense;  // empty: none written
    BOOL expected;
};

// Success needs both a call that returned TRUE and a sense byte 2 of zero. The whole byte counts,
// not just the key in its low four bits: 0x20 has key 0 but the ILI bit set, and fails. ASC and
// ASCQ alone do not make a failure, as the row with 0x00 and 0x11 shows.
const OutcomeCase kOutcomeCases[] = {
    {"completed without sense", TRUE, {}, TRUE},
    {"NOT READY, medium not present", TRUE, FixedSense(0x02, 0x3A, 0x00), FALSE},
    {"ILI alone, no sense key", TRUE, FixedSense(0x20, 0x00, 0x00), FALSE},
    {"ILLEGAL REQUEST with ILI", TRUE, FixedSense(0x25, 0x24, 0x00), FALSE},
    {"sense with key byte 0 counts as success", TRUE, FixedSense(0x00, 0x00, 0x11), TRUE},
    {"request failed as a whole", FALSE, {}, FALSE},
    {"failed call with sense written", FALSE, FixedSense(0x04, 0x44, 0x00), FALSE},
};

TEST_F(SptiRequest, ResultAndRecordFollowTheSenseData)
{
    for (const OutcomeCase& c : kOutcomeCases) {
        SCOPED_TRACE(c.name);
        // A record left by an earlier command must never show through.
        Transport().GetCommandError().SetSenseData(FixedSense(0x06, 0x29, 0x00).data());
        m_calls.answer = [&](const std::string&, PassThroughRequest& request) {
            if (!c.sense.empty())
                WriteSense(request, c.sense);
            return c.callResult;
        };
        const uint8_t packet[6] = {0x00};
        EXPECT_EQ(Transport().ExecutePacket(kDataNone, packet, 6, nullptr, 0), c.expected);

        // The record must hold the 14 bytes as written, or zeros when there were none. This
        // applies to the failed call as well: sense written along with FALSE is kept, so FALSE by
        // itself does not mean an empty record.
        uint8_t expectedSense[14] = {};
        if (!c.sense.empty())
            std::memcpy(expectedSense, c.sense.data(), sizeof expectedSense);
        const CCdCommandError record = Transport().GetCommandError();
        EXPECT_EQ(std::memcmp(record.m_senseData, expectedSense, sizeof expectedSense), 0);
        // Byte 2 unmasked: for ILLEGAL REQUEST with ILI it is 0x25, not 5.
        EXPECT_EQ(record.m_senseKey, expectedSense[2]);
        EXPECT_EQ(record.m_asc, expectedSense[12]);
        EXPECT_EQ(record.m_ascq, expectedSense[13]);
    }
}

TEST_F(SptiRequest, NotReadyDriveThrowsItsSenseThroughTheCommandDevice)
{
    // Sense goes to opcode 0x00 alone and the call itself returns TRUE, so the exception can come
    // from nothing but the sense data.
    m_calls.answer = [](const std::string&, PassThroughRequest& request) {
        if (request.Cdb[0] == 0x00)
            WriteSense(request, FixedSense(0x02, 0x3A, 0x01));
        return TRUE;
    };
    CCdCommand command(&Transport());
    try {
        command.TestUnitReady();
        FAIL() << "TEST UNIT READY without a disc must throw";
    } catch (const CCdCommandError& e) {
        EXPECT_EQ(e.m_senseKey, 0x02);
        EXPECT_EQ(e.m_asc, 0x3A);
        EXPECT_EQ(e.m_ascq, 0x01);
        EXPECT_EQ(e.m_senseData[0], 0x70);
        // The additional length: 10 bytes after byte 7, 18 in all, of which the request asks for
        // the first 14.
        EXPECT_EQ(e.m_senseData[7], 10);
    }
}

// The transport does not check for an open device itself: the request goes out on the invalid
// handle, the call fails, and the earlier sense data is replaced by zeros.
TEST_F(SptiRequest, DeviceThatIsNotOpenFailsAsAWhole)
{
    // Listed and current after the scan, but never selected.
    CSptiTransport transport(m_calls);
    transport.GetCommandError().SetSenseData(FixedSense(0x06, 0x28, 0x00).data());
    const uint8_t packet[6] = {0x00};
    EXPECT_FALSE(transport.ExecutePacket(kDataNone, packet, 6, nullptr, 0));
    ASSERT_FALSE(m_calls.controls.empty());
    EXPECT_EQ(m_calls.controls.back().path, "?") << "sent on the invalid handle";
    const CCdCommandError zero;
    const CCdCommandError record = transport.GetCommandError();
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof zero), 0);
}

// The driver writes back in DataTransferLength how much of the data phase
// moved; the transport judges a data-out request and reports a data-in
// answer by it.
TEST_F(SptiRequest, TheLengthTheDriverReportsDecidesWhatMoved)
{
    struct Case {
        const char* name;
        uint8_t direction;
        uint32_t asked;
        uint32_t reported;           // what the driver writes back
        std::vector<uint8_t> sense;  // written with it; empty for none
        BOOL result;
        // The smaller of asked and reported: a driver that claims 40 of 16 bytes yields 16, so a
        // caller cannot be led to read past its buffer by this count.
        uint32_t transferred;
    };
    // A short data-out transfer fails even with good status and no sense, because the drive lacks
    // part of the block. A short data-in transfer succeeds, and the caller learns the amount from
    // GetTransferredLength().
    const Case cases[] = {
        {"data out, all moved", kDataOut, 0x8000, 0x8000, {}, TRUE, 0x8000},
        {"data out, half moved, GOOD", kDataOut, 0x8000, 0x4000, {}, FALSE, 0x4000},
        {"data out, nothing moved, GOOD", kDataOut, 0x8000, 0, {}, FALSE, 0},
        {"data out, half moved, keyless sense kept", kDataOut, 0x8000, 0x4000, FixedSense(0x00, 0x00, 0x17), FALSE,
         0x4000},
        {"data in, 12 of 16", kDataIn, 16, 12, {}, TRUE, 12},
        {"data in, none", kDataIn, 16, 0, {}, TRUE, 0},
        {"data in, the driver claims more than asked", kDataIn, 16, 40, {}, TRUE, 16},
        {"no data", kDataNone, 0, 0, {}, TRUE, 0},
    };
    std::vector<uint8_t> buffer(0x8000, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transport().GetCommandError().SetSenseData(FixedSense(0x06, 0x29, 0x00).data());
        m_calls.answer = [&](const std::string&, PassThroughRequest& request) {
            request.DataTransferLength = c.reported;
            if (!c.sense.empty())
                WriteSense(request, c.sense);
            return TRUE;
        };
        // The opcode merely suits the direction; the callback ignores it and answers from the
        // table.
        const uint8_t packet[12] = {c.direction == kDataOut ? uint8_t(0x3B) : uint8_t(0x46)};
        EXPECT_EQ(Transport().ExecutePacket(c.direction, packet, 12, c.direction == kDataNone ? nullptr : buffer.data(),
                                            c.asked),
                  c.result);
        EXPECT_EQ(Transport().GetTransferredLength(), c.transferred);
        // For a short data-out transfer without sense the result is FALSE and the record all zero,
        // so the transferred length is what tells the caller how far it got.
        uint8_t expectedSense[14] = {};
        if (!c.sense.empty())
            std::memcpy(expectedSense, c.sense.data(), sizeof expectedSense);
        const CCdCommandError record = Transport().GetCommandError();
        EXPECT_EQ(std::memcmp(record.m_senseData, expectedSense, sizeof expectedSense), 0)
            << "the sense as received, all zero for none";
    }

    // A request that failed as a whole moved nothing, whatever the field says.
    m_calls.answer = [](const std::string&, PassThroughRequest&) { return FALSE; };
    // The callback leaves DataTransferLength at the 16 asked for, yet the transport must report 0.
    // The buffer doubles as the packet because its contents play no part here.
    EXPECT_FALSE(Transport().ExecutePacket(kDataIn, buffer.data(), 6, buffer.data(), 16));
    EXPECT_EQ(Transport().GetTransferredLength(), 0u);
}

TEST_F(SptiRequest, HalfABlockMovedThrowsThroughTheCommandDevice)
{
    m_calls.answer = [](const std::string&, PassThroughRequest& request) {
        // 0x8000 becomes 0x4000. With no sense written, the exception thrown below carries an
        // all-zero record.
        request.DataTransferLength /= 2;
        return TRUE;
    };
    CCdCommand command(&Transport());
    std::vector<uint8_t> block(0x8000);
    try {
        command.WriteBufferMode6(block.data(), 0x8000, 0, 0x40);
        FAIL() << "a block half sent is not sent";
    } catch (const CCdCommandError& e) {
        const CCdCommandError zero;
        EXPECT_EQ(std::memcmp(&e, &zero, sizeof zero), 0);
    }
    // The count outlives the exception, so a caller can still ask how much was sent.
    EXPECT_EQ(command.GetTransferredLength(), 0x4000u);
}

TEST_F(SptiRequest, AdapterLimitsComeFromTheCapabilityQueryOnTheOpenDevice)
{
    struct Case {
        const char* name;
        bool answers;
        DWORD returned;  // bytes the call reports
        BOOL known;
    };
    // AlignmentMask takes bytes 16 to 19 of the structure, so 20 returned bytes are the least that
    // make all three limits known; at 19 its last byte is missing.
    const Case cases[] = {
        {"the whole structure", true, 24, TRUE},
        {"through AlignmentMask", true, 20, TRUE},
        {"stops inside AlignmentMask", true, 19, FALSE},
        {"stops before it", true, 16, FALSE},
        {"nothing written", true, 0, FALSE},
        {"the request fails", false, 24, FALSE},
    };
    // Fetched before the loop, so the calls made while scanning and opening are gone after the
    // clearing and controls[0] is the query itself.
    CSptiTransport& transport = Transport();  // scanned, E: open
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDrive& drive = m_calls.drives['E'];
        drive.capabilitiesAnswer = c.answers;
        drive.capabilities = FakeCapabilities(0x20000, 33, 3);
        drive.capabilitiesReturned = c.returned;
        CAdapterLimits limits;
        // A marker value: on failure the caller's limits must come back unchanged.
        limits.m_nMaximumTransferLength = 7;
        m_calls.controls.clear();
        EXPECT_EQ(transport.GetAdapterLimits(limits), c.known);
        ASSERT_EQ(m_calls.controls.size(), 1u);
        const FakeControl& control = m_calls.controls[0];
        EXPECT_EQ(control.path, "\\\\.\\E:");
        EXPECT_EQ(control.code, 0x00041010u);
        EXPECT_EQ(control.inputPointer, nullptr);
        EXPECT_EQ(control.inputSize, 0u);
        EXPECT_EQ(control.outputSize, 24u);
        EXPECT_TRUE(control.bytesReturned);
        EXPECT_FALSE(control.overlapped);
        if (c.known) {
            EXPECT_EQ(limits.m_nMaximumTransferLength, 0x20000u);
            EXPECT_EQ(limits.m_nMaximumPhysicalPages, 33u);
            EXPECT_EQ(limits.m_alignmentMask, 3u);
        } else {
            EXPECT_EQ(limits.m_nMaximumTransferLength, 7u) << "left as it was";
        }
    }

    // Without an open device nothing is asked.
    CSptiTransport unselected(m_calls);
    // Cleared after construction, so that only calls made by GetAdapterLimits() would count.
    m_calls.controls.clear();
    CAdapterLimits limits;
    EXPECT_FALSE(unselected.GetAdapterLimits(limits));
    EXPECT_TRUE(m_calls.controls.empty());
}

struct LockProbe {
    CRITICAL_SECTION* lock;
    BOOL entered;
};

// Runs on a thread of its own because a critical section lets its owner enter again: the same
// attempt on the thread holding the lock would succeed and prove nothing. It leaves the lock only
// if it got it.
DWORD WINAPI TryTheLock(LPVOID parameter)
{
    LockProbe* probe = static_cast<LockProbe*>(parameter);
    probe->entered = TryEnterCriticalSection(probe->lock);
    if (probe->entered)
        LeaveCriticalSection(probe->lock);
    return 0;
}

// Whether another thread could take the lock just now. The probe only
// tries the lock, so it ends at once; the bound keeps a fault from hanging
// the test.
BOOL OtherThreadEnters(CRITICAL_SECTION* lock)
{
    constexpr DWORD kProbeBound = 5000;
    LockProbe probe = {lock, FALSE};
    HANDLE thread = CreateThread(nullptr, 0, TryTheLock, &probe, 0, nullptr);
    EXPECT_NE(thread, nullptr);
    if (thread == nullptr)
        return FALSE;
    // The wait must come before probe.entered is read and before probe goes out of scope, since
    // the thread writes to it.
    if (WaitForSingleObject(thread, kProbeBound) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "the probe thread did not end";
        TerminateThread(thread, 1);  // it would go on using probe, on this stack
        // TerminateThread returns without waiting for the thread to end, hence the second wait.
        WaitForSingleObject(thread, kProbeBound);
    }
    CloseHandle(thread);
    return probe.entered;
}

TEST_F(SptiRequest, PassThroughCallRunsInsideTheLock)
{
    CSptiTransport& transport = Transport();
    // Starts as TRUE so that the test fails if the callback is never run.
    BOOL enteredDuringCall = TRUE;
    // Runs on the calling thread in the middle of ExecutePacket(), so the probe sees the lock
    // exactly as it is during the device call.
    m_calls.answer = [&](const std::string&, PassThroughRequest&) {
        enteredDuringCall = OtherThreadEnters(&transport.GetLock());
        return TRUE;
    };
    const uint8_t packet[6] = {0x00};
    EXPECT_TRUE(transport.ExecutePacket(kDataNone, packet, 6, nullptr, 0));
    EXPECT_FALSE(enteredDuringCall) << "the lock is held around the call";
    EXPECT_TRUE(OtherThreadEnters(&transport.GetLock())) << "and left afterwards";
}

}  // namespace
