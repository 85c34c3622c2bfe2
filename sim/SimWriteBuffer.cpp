// WRITE BUFFER on the simulated drive. The firmware loader belongs here; until
// it comes, the drive accepts every mode and ignores the data.
#include "sim/SimDrive.h"

bool CSimDrive::AnswerWriteBuffer(const uint8_t* /*packet*/, const void* /*data*/,
                                  uint32_t /*length*/, SimSense& /*refusal*/)
{
    return true;
}
