// The SCSI status codes (SAM) that the program never names: it judges a
// command by GOOD, CONDITION MET and CHECK CONDITION alone
// (device/CommandOutcome.h), and every other status is a refusal. The
// tests play drives that end commands with them.
#pragma once

#include <cstdint>

namespace scsi_status {
constexpr uint8_t kBusy = 0x08;
constexpr uint8_t kReservationConflict = 0x18;
constexpr uint8_t kTaskSetFull = 0x28;
}  // namespace scsi_status
