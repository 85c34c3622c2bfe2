// How a command that reached the drive ended, judged the same way by every
// transport: the SCSI status the drive returned and the sense data that came
// with it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "device/CdCommandError.h"
#include "framework/Types.h"

// SCSI status codes (SAM).
namespace scsi_status {
constexpr uint8_t kGood = 0x00;
constexpr uint8_t kCheckCondition = 0x02;
constexpr uint8_t kConditionMet = 0x04;
constexpr uint8_t kBusy = 0x08;
constexpr uint8_t kReservationConflict = 0x18;
constexpr uint8_t kTaskSetFull = 0x28;
}  // namespace scsi_status

// Rewrites record from the senseLength sense bytes that came back (none for
// 0: an all-zero record) and returns TRUE when the command succeeded: status
// GOOD or CONDITION MET, and no sense key. Every other status (CHECK
// CONDITION, BUSY, RESERVATION CONFLICT, TASK SET FULL ...) is a refusal,
// with whatever sense came with it.
BOOL JudgeCommandOutcome(uint8_t status, const uint8_t* sense, size_t senseLength, CCdCommandError& record);
