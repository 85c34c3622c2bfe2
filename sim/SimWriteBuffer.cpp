// WRITE BUFFER on the simulated drive: the firmware loader judges every mode;
// firmware that it takes becomes the revision that both INQUIRY forms report.
#include "sim/SimDrive.h"

bool CSimDrive::AnswerWriteBuffer(const uint8_t* packet, const void* data, uint32_t length,
                                  SimSense& refusal)
{
    const int takenBefore = m_loader.GetFirmwareTaken();
    if (!m_loader.Accept(packet, static_cast<const uint8_t*>(data), length, standardIdentity,
                         refusal))
        return false;
    if (m_loader.GetFirmwareTaken() != takenBefore) {
        standardIdentity.revision = m_loader.GetTakenRevision();
        vendorIdentity.revision = m_loader.GetTakenRevision();
    }
    return true;
}
