#include "device/CommandOutcome.h"

uint32_t DataPhase::Transferred() const
{
    if (direction != kDataIn && direction != kDataOut)
        return 0;
    return moved < asked ? moved : asked;
}

BOOL JudgeCommandOutcome(uint8_t status, const uint8_t* sense, size_t senseLength,
                         const DataPhase& phase, CCdCommandError& record)
{
    record.SetSenseData(sense, senseLength);
    const bool completed = status == scsi_status::kGood || status == scsi_status::kConditionMet;
    // A drive that took part of a block did not take the block.
    const bool allOut = phase.direction != kDataOut || phase.moved >= phase.asked;
    return completed && allOut && record.m_senseKey == 0 ? TRUE : FALSE;
}
