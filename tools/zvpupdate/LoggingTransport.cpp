/*
 * Hands each packet to the transport behind it and, when there is a log file, writes one line with
 * the device, operation, outcome and duration. The inner transport's result goes back unchanged,
 * with or without a log. The line is built after the call, because the outcome is read from the
 * inner transport's command error.
 */
#include "tools/zvpupdate/LoggingTransport.h"

#include <cstring>
#include <string>

#include "device/CommandLogLine.h"

namespace {

// How a packet ended, from what a transport tells of it: a failure with
// sense data as CHECK CONDITION with key, ASC and ASCQ; one without any
// failed as a whole.
std::string Outcome(BOOL succeeded, const CCdCommandError& error)
{
    if (succeeded)
        return "GOOD";
    static const uint8_t kNone[CCdCommandError::kSenseLength] = {};
    if (std::memcmp(error.m_senseData, kNone, sizeof kNone) == 0)
        return "no answer";
    char text[40] = {};
    // The mask leaves one hex digit for the key: key 0x05, ASC 0x26 and ASCQ 0x00 give CHECK
    // CONDITION 5/26/00.
    std::snprintf(text, sizeof text, "CHECK CONDITION %X/%02X/%02X", error.m_senseKey & 0x0F,
                  error.m_asc, error.m_ascq);
    return text;
}

}  // namespace

CLoggingTransport::CLoggingTransport(CTransport& inner, std::FILE* file,
                                     std::function<uint64_t()> now)
    : m_inner(inner), m_file(file), m_now(std::move(now))
{
}

BOOL CLoggingTransport::ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength,
                                      void* buffer, uint32_t length)
{
    const uint64_t start = m_now();
    const BOOL succeeded = m_inner.ExecutePacket(direction, packet, packetLength, buffer, length);
    const uint64_t took = m_now() - start;
    if (m_file == nullptr)
        return succeeded;
    CommandLogRecord record;
    const std::string device = m_inner.GetDeviceName().GetString();
    record.device = device.empty() ? "-" : device;
    if (packet != nullptr && packetLength > 0 && packetLength <= 16) {
        record.name = OperationName(packet[0]);
        record.cdb.assign(packet, packet + packetLength);
    } else {
        record.name = "no packet";
    }
    record.direction = direction;
    record.length = length;
    record.outcome = Outcome(succeeded, m_inner.GetCommandError());
    // A time beyond 32 bits, about 4295 seconds, is held at the maximum instead of wrapping to a
    // small one.
    record.microseconds = took > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(took);
    std::fprintf(m_file, "%s\n", FormatCommandLogRecord(record).c_str());
    // Flushed line by line, so the lines so far are not lost in the buffer if the process ends
    // abruptly.
    std::fflush(m_file);
    return succeeded;
}
