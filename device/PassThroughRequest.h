// The request that carries one packet through Windows SCSI pass-through
// (IOCTL_SCSI_PASS_THROUGH_DIRECT), in the layout of the 32-bit driver
// interface: the 44-byte SCSI_PASS_THROUGH_DIRECT header, 4 filler bytes and
// a 32-byte sense buffer. The same block is the call's input and output.
//
// Portable, so that building a request can be measured and tested in any
// build; the Windows transport sends exactly what FillPassThroughRequest
// builds.
#pragma once

#include <cstddef>
#include <cstdint>

struct PassThroughRequest {
    static constexpr int kCdbBytes = 16;
    static constexpr int kSenseBufferBytes = 32;
    static constexpr uint16_t kHeaderLength = 44;    // sizeof(SCSI_PASS_THROUGH_DIRECT), 32-bit
    static constexpr uint32_t kSenseInfoOffset = 48;  // where the sense buffer starts
    static constexpr uint8_t kSenseInfoLength = 14;   // the sense bytes the record keeps

    // SCSI_PASS_THROUGH_DIRECT, field for field.
    uint16_t Length;
    uint8_t ScsiStatus;  // set by the driver: the status the command ended with
    uint8_t PathId;
    uint8_t TargetId;
    uint8_t Lun;
    uint8_t CdbLength;
    uint8_t SenseInfoLength;
    uint8_t DataIn;
    uint8_t Alignment[3];
    uint32_t DataTransferLength;
    uint32_t TimeOutValue;  // seconds
    uint32_t DataBuffer;    // the caller's buffer: the data moves to or from it directly
    uint32_t SenseInfoOffset;
    uint8_t Cdb[kCdbBytes];
    // Beyond the header.
    uint8_t Filler[4];
    uint8_t SenseBuffer[kSenseBufferBytes];  // the driver writes the sense data here
};

static_assert(sizeof(PassThroughRequest) == 80, "the request is 80 bytes");
static_assert(PassThroughRequest::kSenseInfoLength <= PassThroughRequest::kSenseBufferBytes,
              "the driver's sense bytes fit the sense buffer");
static_assert(offsetof(PassThroughRequest, Length) == 0 &&
                  offsetof(PassThroughRequest, ScsiStatus) == 2 &&
                  offsetof(PassThroughRequest, PathId) == 3 &&
                  offsetof(PassThroughRequest, TargetId) == 4 &&
                  offsetof(PassThroughRequest, Lun) == 5 &&
                  offsetof(PassThroughRequest, CdbLength) == 6 &&
                  offsetof(PassThroughRequest, SenseInfoLength) == 7 &&
                  offsetof(PassThroughRequest, DataIn) == 8 &&
                  offsetof(PassThroughRequest, Alignment) == 9 &&
                  offsetof(PassThroughRequest, DataTransferLength) == 12 &&
                  offsetof(PassThroughRequest, TimeOutValue) == 16 &&
                  offsetof(PassThroughRequest, DataBuffer) == 20 &&
                  offsetof(PassThroughRequest, SenseInfoOffset) == 24 &&
                  offsetof(PassThroughRequest, Cdb) == 28,
              "the SCSI_PASS_THROUGH_DIRECT header of the 32-bit layout");
static_assert(offsetof(PassThroughRequest, Filler) == PassThroughRequest::kHeaderLength &&
                  offsetof(PassThroughRequest, SenseBuffer) ==
                      PassThroughRequest::kSenseInfoOffset,
              "the sense buffer follows the header and the filler");

// A drive's SCSI address, as the address query reports it; all zero for a
// drive that could not be asked.
struct PassThroughAddress {
    uint8_t pathId = 0;
    uint8_t targetId = 0;
    uint8_t lun = 0;
};

// The DataIn value for a direction code of the command device: data in (1)
// gives SCSI_IOCTL_DATA_IN (1), data out (2) SCSI_IOCTL_DATA_OUT (0), no
// data (0) SCSI_IOCTL_DATA_UNSPECIFIED (2); any other code is passed on
// unchanged, for the driver to refuse.
uint8_t PassThroughDataIn(uint8_t direction);

// Zeroes the whole request and fills it for one packet: the packet bytes
// into the Cdb (the rest of it zero), the direction, the caller's buffer
// (its 32-bit address) and length, the time-out in seconds and the drive's
// address; the sense buffer stays zero for the driver. Returns false, with
// the request all zero, when packetLength is negative or longer than the Cdb
// field, or when packet is null and packetLength is not 0: such a packet
// cannot be sent.
bool FillPassThroughRequest(PassThroughRequest& request, uint8_t direction, const uint8_t* packet,
                            int packetLength, uint32_t bufferAddress, uint32_t length,
                            int timeoutSeconds, const PassThroughAddress& address);
