// One command as it reaches the simulated drive, and the sense values of its
// refusals.
#pragma once

#include <cstdint>

#include "device/OperationCodes.h"
#include "sim/SimDrive.h"

namespace sim_sense {
constexpr uint8_t kNotReady = 0x02;
constexpr uint8_t kIllegalRequest = 0x05;
constexpr uint8_t kUnitAttention = 0x06;
constexpr uint8_t kIliFlag = 0x20;  // sense byte 2, bit 5

constexpr SimSense kInvalidOperationCode = {kIllegalRequest, 0x20, 0x00};
constexpr SimSense kInvalidFieldInCdb = {kIllegalRequest, 0x24, 0x00};
constexpr SimSense kInvalidFieldInParameterList = {kIllegalRequest, 0x26, 0x00};
constexpr SimSense kSavingParametersNotSupported = {kIllegalRequest, 0x39, 0x00};
constexpr SimSense kMediumNotPresentTrayClosed = {kNotReady, 0x3A, 0x01};
constexpr SimSense kMediumNotPresentTrayOpen = {kNotReady, 0x3A, 0x02};
constexpr SimSense kIliOnly = {kIliFlag, 0x00, 0x00};
}  // namespace sim_sense

// The packet, zero-padded to the longest CDB so that every field the drive
// reads lies inside it, and the caller's buffer that the data moves through.
struct SimCommand {
    static constexpr int kCdbLength = 16;

    // Takes packetLength bytes of packet (none when it is null or the length
    // is not positive, at most kCdbLength).
    SimCommand(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
               uint32_t length);

    uint8_t Opcode() const { return cdb[0]; }
    // The big-endian 16-bit field at cdb[offset] and cdb[offset + 1].
    uint32_t Field16(int offset) const;

    // Sends a data-in answer of size bytes: nothing unless the direction is
    // data-in and there is a buffer, and never more than allocationLength,
    // the buffer's length or what limit leaves. Adds what went to
    // transferred.
    void SendDataIn(const void* answer, uint32_t size, uint32_t allocationLength);

    uint8_t cdb[kCdbLength] = {};
    uint8_t direction = 0;
    void* buffer = nullptr;
    uint32_t length = 0;
    uint32_t transferred = 0;
    uint32_t limit = UINT32_MAX;  // the most data bytes that move (SimFaultKind::Cut)
};
