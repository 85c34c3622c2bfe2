// Operation codes of the commands this program sends (SPC, MMC), and the
// WRITE BUFFER modes of a firmware download. Shared by the command device,
// which builds the packets, and the simulated drive, which answers them.
#pragma once

#include <cstdint>

namespace scsi_op {
constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kInquiry = 0x12;
constexpr uint8_t kPreventAllowMediumRemoval = 0x1E;
constexpr uint8_t kWriteBuffer = 0x3B;
constexpr uint8_t kGetConfiguration = 0x46;
constexpr uint8_t kGetEventStatusNotification = 0x4A;
constexpr uint8_t kModeSense10 = 0x5A;
}  // namespace scsi_op

namespace write_buffer_mode {
constexpr uint8_t kDownloadMicrocode = 0x04;             // the header block
constexpr uint8_t kDownloadWithOffsets = 0x06;           // the data blocks
constexpr uint8_t kDownloadWithOffsetsAndSave = 0x07;    // the end: the drive saves
}  // namespace write_buffer_mode
