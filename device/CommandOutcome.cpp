#include "device/CommandOutcome.h"

BOOL JudgeCommandOutcome(uint8_t status, const uint8_t* sense, size_t senseLength, CCdCommandError& record)
{
    record.SetSenseData(sense, senseLength);
    const bool completed = status == scsi_status::kGood || status == scsi_status::kConditionMet;
    return completed && record.m_senseKey == 0 ? TRUE : FALSE;
}
