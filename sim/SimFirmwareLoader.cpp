/*
 * Runs a firmware download as a small state machine driven by the mode in each WRITE BUFFER
 * packet. Accept checks what holds for every mode, then hands the command to the header, block or
 * save step. The header step stores the geometry and zeroes the block count, and the later steps
 * are judged against these, so the order must be header, blocks, save. A step that returns false
 * ends the download in Accept, the one place that sets the refusal.
 */
#include "sim/SimFirmwareLoader.h"

#include <algorithm>
#include <string>

#include "catalogue/ZvpFormat.h"
#include "device/BigEndian.h"
#include "device/OperationCodes.h"
#include "sim/SimCommand.h"

namespace {

constexpr uint8_t kModeMask = 0x1F;  // packet byte 1: mode in bits 4-0
using namespace write_buffer_mode;

using sim_sense::kInvalidFieldInCdb;
using sim_sense::kInvalidFieldInParameterList;

// Texts compare without the blanks or zeros that pad their fields.
std::string Trimmed(const std::string& text)
{
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

bool CSimFirmwareLoader::Accept(const uint8_t* packet, const uint8_t* data, uint32_t length,
                                const SimIdentity& identity, SimSense& refusal)
{
    const uint8_t mode = packet[1] & kModeMask;
    const uint8_t bufferId = packet[2];
    // Offset and list length are three bytes each, high byte first: 00 80 00 in bytes 6 to 8 gives
    // 32768.
    const uint32_t offset = GetBigEndian24(&packet[3]);
    const uint32_t listLength = GetBigEndian24(&packet[6]);

    const bool known = mode == kDownloadMicrocode || mode == kDownloadWithOffsets ||
                       mode == kDownloadWithOffsetsAndSave;
    // This refusal returns before the download state is touched, so a download under way can still
    // go on after it.
    if (!known || listLength != length || (length != 0 && data == nullptr)) {
        refusal = kInvalidFieldInCdb;
        return false;
    }

    bool accepted = false;
    if (mode == kDownloadMicrocode)
        accepted = offset == 0 && AcceptHeader(data, length, identity);
    else if (mode == kDownloadWithOffsets)
        accepted = AcceptBlock(bufferId, offset, data, length);
    else
        accepted = AcceptSave(length);
    if (!accepted) {
        m_downloading = false;  // a refusal ends the download
        refusal = kInvalidFieldInParameterList;
    }
    return accepted;
}

bool CSimFirmwareLoader::AcceptHeader(const uint8_t* data, uint32_t length,
                                      const SimIdentity& identity)
{
    ZvpHeader header;
    // A download must carry firmware: at least one whole block.
    if (!ParseZvpHeader(data, length, header) || length != header.DataOffset() || header.BlockCount() == 0)
        return false;
    if (Trimmed(header.vendor.GetString()) != Trimmed(identity.vendor) ||
        Trimmed(header.product.GetString()) != Trimmed(identity.product))
        return false;
    if (!takenRevisions.empty() && std::find(takenRevisions.begin(), takenRevisions.end(),
                                             header.revision.GetString()) == takenRevisions.end())
        return false;

    // State changes only from here on, once every check has passed. The counter and both buffers
    // must restart, or blocks of an earlier download would count towards this one.
    m_downloading = true;
    m_geometry = header;
    m_revision = header.revision.GetString();
    m_blocksReceived = 0;
    m_header.clear();
    m_data.clear();
    if (keepReceivedBytes)
        m_header.assign(data, data + length);
    return true;
}

bool CSimFirmwareLoader::AcceptBlock(uint8_t bufferId, uint32_t offset, const uint8_t* data,
                                     uint32_t length)
{
    // The id is one byte while the count is not, so the cast wraps: after 256 blocks the next
    // expected id is 0 again.
    if (!m_downloading || offset != 0 || length != m_geometry.blockSize ||
        bufferId != static_cast<uint8_t>(m_blocksReceived))
        return false;
    ++m_blocksReceived;
    if (keepReceivedBytes)
        m_data.insert(m_data.end(), data, data + length);
    return true;
}

bool CSimFirmwareLoader::AcceptSave(uint32_t length)
{
    // The count must match exactly, so one block too many is refused here just as a missing one
    // is.
    if (!m_downloading || length != 0 || m_blocksReceived != m_geometry.BlockCount())
        return false;
    m_downloading = false;
    ++m_taken;
    m_takenRevision = m_revision;
    return true;
}
