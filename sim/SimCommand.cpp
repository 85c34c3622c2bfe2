/*
 * Copies the packet into a fixed-size block, reads fields from it and moves answers into the
 * caller's buffer, keeping count of the bytes sent.
 */
#include "sim/SimCommand.h"

#include <algorithm>
#include <cstring>

#include "device/BigEndian.h"
#include "device/Transport.h"

SimCommand::SimCommand(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length)
    : direction(direction), buffer(buffer), length(length)
{
    if (packet != nullptr && packetLength > 0)
        std::memcpy(cdb, packet, static_cast<size_t>(std::min(packetLength, kCdbLength)));
}

uint32_t SimCommand::Field16(int offset) const
{
    // The last valid offset is 14, whose field ends at byte 15; others read as 0.
    if (offset < 0 || offset > kCdbLength - 2)
        return 0;
    return GetBigEndian16(&cdb[offset]);
}

void SimCommand::SendDataIn(const void* answer, uint32_t size, uint32_t allocationLength)
{
    if (direction != kDataIn || buffer == nullptr)
        return;
    // With limit 10 and 8 already transferred, 2 bytes are left; the comparison keeps the unsigned
    // difference from wrapping.
    const uint32_t room = limit > transferred ? limit - transferred : 0;
    const uint32_t count = std::min({size, allocationLength, length, room});
    std::memcpy(buffer, answer, count);
    transferred += count;
}
