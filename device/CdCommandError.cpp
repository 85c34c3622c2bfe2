#include "device/CdCommandError.h"

#include <cstring>

void CCdCommandError::SetSenseData(const uint8_t* sense)
{
    std::memcpy(m_senseData, sense, kSenseLength);
    m_senseKey = sense[2];
    m_asc = sense[12];
    m_ascq = sense[13];
}
