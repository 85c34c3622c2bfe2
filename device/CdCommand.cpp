/*
 * Builds each command as a zero-filled packet on the stack, sets the bytes that differ, and passes
 * it to Execute, the one place where packets reach the transport. Failure leaves Execute as an
 * exception, so the command methods need no checks of their own. Execute also keeps the length it
 * was given, which GetTransferredLength later uses as a ceiling; that count therefore belongs to
 * the latest command and must be read before another is sent.
 */
#include "device/CdCommand.h"

#include <cstring>

#include "device/BigEndian.h"
#include "device/OperationCodes.h"

namespace {

using namespace scsi_op;
using namespace write_buffer_mode;

// Packet lengths: six- and ten-byte commands, and WRITE BUFFER, a ten-byte
// SPC command that goes to an ATAPI drive as a twelve-byte packet.
constexpr int kPacket6 = 6;
constexpr int kPacket10 = 10;
constexpr int kPacket12 = 12;

constexpr uint8_t kStandardInquiryLength = 36;
constexpr uint8_t kVendorSpecificControl = 0x80;

}  // namespace

CCdCommand* g_pCommand = nullptr;

CCdCommand::CCdCommand(CTransport* transport) : m_pTransport(transport)
{
}

BOOL CCdCommand::Execute(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                         uint32_t length)
{
    // Whatever the drive does not send stays zero.
    if (direction == kDataIn && buffer != nullptr)
        std::memset(buffer, 0, length);
    // Stored before the packet runs, so that GetTransferredLength has the right ceiling even when
    // the throw below is taken. A command without data stores 0, which makes the count 0 whatever
    // the transport reports.
    m_lastLength = direction == kDataNone ? 0 : length;
    if (m_pTransport->ExecutePacket(direction, packet, packetLength, buffer, length))
        return TRUE;
    throw m_pTransport->GetCommandError();
}

uint32_t CCdCommand::GetTransferredLength()
{
    const uint32_t transferred = m_pTransport->GetTransferredLength();
    // After a request for 36 bytes, a report of 20 gives 20 and a report of 40 gives 36, so a
    // reader never runs past the buffer length it passed in.
    return transferred < m_lastLength ? transferred : m_lastLength;
}

BOOL CCdCommand::TestUnitReady()
{
    const uint8_t packet[kPacket6] = {kTestUnitReady};
    return Execute(kDataNone, packet, kPacket6, nullptr, 0);
}

BOOL CCdCommand::Inquiry(void* buffer, uint32_t length)
{
    const uint8_t packet[kPacket6] = {kInquiry, 0, 0, 0, kStandardInquiryLength, 0};
    return Execute(kDataIn, packet, kPacket6, buffer, length);
}

BOOL CCdCommand::VendorInquiry(void* buffer, uint32_t length)
{
    const uint8_t packet[kPacket6] = {kInquiry, 0, 0, 0, kStandardInquiryLength,
                                      kVendorSpecificControl};
    return Execute(kDataIn, packet, kPacket6, buffer, length);
}

BOOL CCdCommand::ModeSense10(void* buffer, uint32_t length, uint8_t page)
{
    uint8_t packet[kPacket10] = {kModeSense10, LunBits(), page};
    // The field takes only the low 16 bits while Execute gets the whole length, so callers must
    // keep length at or below 65535.
    PutBigEndian16(&packet[7], length);
    return Execute(kDataIn, packet, kPacket10, buffer, length);
}

BOOL CCdCommand::GetConfiguration(void* buffer, uint32_t length, uint8_t rt, uint32_t feature)
{
    // Both values share byte 1: LUN 1 with rt 2 gives 0x22. An rt above 31 would spill into the
    // LUN bits.
    uint8_t packet[kPacket10] = {kGetConfiguration, static_cast<uint8_t>(LunBits() | rt)};
    PutBigEndian16(&packet[2], feature);
    PutBigEndian16(&packet[7], length);
    return Execute(kDataIn, packet, kPacket10, buffer, length);
}

BOOL CCdCommand::GetEventStatusNotification(void* buffer, uint32_t length, uint8_t classes)
{
    uint8_t packet[kPacket10] = {kGetEventStatusNotification,
                                 static_cast<uint8_t>(LunBits() | m_polled)};
    packet[4] = classes;
    PutBigEndian16(&packet[7], length);
    return Execute(kDataIn, packet, kPacket10, buffer, length);
}

BOOL CCdCommand::PreventAllowMediumRemoval(uint8_t prevent)
{
    const uint8_t packet[kPacket6] = {kPreventAllowMediumRemoval, LunBits(), 0, 0, prevent, 0};
    return Execute(kDataNone, packet, kPacket6, nullptr, 0);
}

BOOL CCdCommand::WriteBufferMode4(void* buffer, uint32_t length, uint8_t control)
{
    uint8_t packet[kPacket12] = {kWriteBuffer, kDownloadMicrocode};
    // Bytes 6 to 8 hold 24 bits, so 32768 is stored as 00 80 00 and length must stay below
    // 16777216.
    PutBigEndian24(&packet[6], length);
    packet[9] = control;
    return Execute(kDataOut, packet, kPacket12, buffer, length);
}

BOOL CCdCommand::WriteBufferMode6(void* buffer, uint32_t length, int bufferId, uint8_t control)
{
    // Bytes 3 to 5, the buffer offset, stay zero, so calls of equal length differ only in
    // bufferId, of which the low eight bits are sent, and control.
    uint8_t packet[kPacket12] = {kWriteBuffer, kDownloadWithOffsets,
                                 static_cast<uint8_t>(bufferId)};
    PutBigEndian24(&packet[6], length);
    packet[9] = control;
    return Execute(kDataOut, packet, kPacket12, buffer, length);
}

BOOL CCdCommand::WriteBufferMode7(uint8_t control)
{
    // The length field stays zero to match kDataNone: this step carries no data.
    uint8_t packet[kPacket12] = {kWriteBuffer, kDownloadWithOffsetsAndSave};
    packet[9] = control;
    return Execute(kDataNone, packet, kPacket12, nullptr, 0);
}
