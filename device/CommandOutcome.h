// How a command that reached the drive ended, judged the same way by every
// transport: the SCSI status the drive returned, the sense data that came
// with it, and how much of its data phase moved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "device/CdCommandError.h"
#include "device/Transport.h"
#include "framework/Types.h"

// SCSI status codes (SAM) that the judgement names; every other status is
// a refusal.
namespace scsi_status {
constexpr uint8_t kGood = 0x00;
constexpr uint8_t kCheckCondition = 0x02;
constexpr uint8_t kConditionMet = 0x04;
}  // namespace scsi_status

// One command's data phase: its direction code (kDataNone, kDataIn,
// kDataOut), the length asked for, and the length the driver reports as
// moved.
struct DataPhase {
    uint8_t direction = kDataNone;
    uint32_t asked = 0;
    uint32_t moved = 0;

    // The bytes that moved, never more than were asked for; 0 without a
    // data phase. For data in, the bytes of the answer that arrived.
    uint32_t Transferred() const;
};

// Rewrites record from the senseLength sense bytes that came back (none for
// 0: an all-zero record) and returns TRUE when the command succeeded: status
// GOOD or CONDITION MET, no sense key, and, for data out, every byte asked
// for moved. Every other status (CHECK CONDITION, BUSY, RESERVATION
// CONFLICT, TASK SET FULL ...) is a refusal, with whatever sense came with
// it; so is a data-out phase that ended early, with the sense as received.
// A data-in answer shorter than asked is no failure: the caller reads only
// phase.Transferred() bytes of it.
BOOL JudgeCommandOutcome(uint8_t status, const uint8_t* sense, size_t senseLength,
                         const DataPhase& phase, CCdCommandError& record);
