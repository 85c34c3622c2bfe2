/*
 * Builds the driver's request block for one packet without sending it. FillPassThroughRequest
 * clears the block, checks the packet and only then writes the fields, with PassThroughDataIn
 * translating the direction. No state is kept between calls, and the data buffer is only referred
 * to by address.
 */
#include "device/PassThroughRequest.h"

#include <cstring>

#include "device/CdCommandError.h"
#include "device/Transport.h"

namespace {

// SCSI_IOCTL_DATA_* of the driver interface.
constexpr uint8_t kScsiDataOut = 0;
constexpr uint8_t kScsiDataIn = 1;
constexpr uint8_t kScsiDataUnspecified = 2;

static_assert(PassThroughRequest::kSenseInfoLength == CCdCommandError::kSenseLength,
              "the driver writes as many sense bytes as the record keeps");

}  // namespace

uint8_t PassThroughDataIn(uint8_t direction)
{
    // The two numberings agree only on data in: kDataOut is 2, which the driver would read as
    // unspecified.
    switch (direction) {
    case kDataIn:
        return kScsiDataIn;
    case kDataOut:
        return kScsiDataOut;
    case kDataNone:
        return kScsiDataUnspecified;
    default:
        return direction;
    }
}

bool FillPassThroughRequest(PassThroughRequest& request, uint8_t direction, const uint8_t* packet,
                            int packetLength, uint32_t bufferAddress, uint32_t length,
                            int timeoutSeconds, const PassThroughAddress& address)
{
    // Clearing comes before the check, so a refused packet leaves no fields of an earlier request
    // behind.
    std::memset(&request, 0, sizeof request);
    if (packetLength < 0 || packetLength > PassThroughRequest::kCdbBytes ||
        (packet == nullptr && packetLength != 0))
        return false;

    request.Length = PassThroughRequest::kHeaderLength;
    request.PathId = address.pathId;
    request.TargetId = address.targetId;
    request.Lun = address.lun;
    // The check above limits packetLength to 0 to 16, so the cast loses nothing.
    request.CdbLength = static_cast<uint8_t>(packetLength);
    request.SenseInfoLength = PassThroughRequest::kSenseInfoLength;
    request.DataIn = PassThroughDataIn(direction);
    request.DataTransferLength = length;
    request.TimeOutValue = static_cast<uint32_t>(timeoutSeconds);
    request.DataBuffer = bufferAddress;
    request.SenseInfoOffset = PassThroughRequest::kSenseInfoOffset;
    // A null packet is accepted with length 0, and memcpy must not be given a null pointer even
    // for no bytes.
    if (packetLength > 0)
        std::memcpy(request.Cdb, packet, static_cast<size_t>(packetLength));
    return true;
}
