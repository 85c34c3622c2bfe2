// The simulated drive's firmware loader: judges a download sent with WRITE
// BUFFER as a drive does, and keeps what it received.
//
//   mode 4  the header block (the first W + 2 bytes of a ZVP file): starts a
//           download when it is as long as its first two bytes say, announces
//           at least one whole block, its vendor and product fit the drive,
//           and its revision is one that the loader takes (any, unless a
//           list says which);
//   mode 6  the data blocks, in order: each as long as the header's block
//           size, buffer ids 0, 1, 2 ... modulo 256, buffer offset 0;
//   mode 7  no data: ends the download; when every whole block of the
//           header's data size arrived, the drive takes the firmware.
// Anything else in a download is refused with ILLEGAL REQUEST, INVALID FIELD
// IN PARAMETER LIST (5/26/00) and ends the download; a mode the loader does
// not know, or a parameter list length that differs from the data sent, is
// refused with INVALID FIELD IN CDB (5/24/00).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/ZvpFormat.h"
#include "sim/SimAnswerTypes.h"

class CSimFirmwareLoader {
public:
    // Judges one WRITE BUFFER command (packet: its zero-padded CDB; data and
    // length: what the host sent). identity is the drive's own. Returns false
    // with refusal set when the command is refused.
    bool Accept(const uint8_t* packet, const uint8_t* data, uint32_t length,
                const SimIdentity& identity, SimSense& refusal);

    // Whether the bytes of a download are kept (they are by default); a
    // benchmark turns it off so that only the program's memory counts.
    bool keepReceivedBytes = true;
    // When not empty, the only firmware revisions (the header's revision
    // text) that the drive takes: a header of any other is refused, as a
    // drive refuses firmware built for another revision of its hardware.
    std::vector<std::string> takenRevisions;

    bool IsDownloading() const { return m_downloading; }
    // How many downloads the drive took, and the revision the last one carried.
    int GetFirmwareTaken() const { return m_taken; }
    const std::string& GetTakenRevision() const { return m_takenRevision; }
    // What the current or last download delivered: the header block, and the
    // data blocks one after the other.
    const std::vector<uint8_t>& GetReceivedHeader() const { return m_header; }
    const std::vector<uint8_t>& GetReceivedData() const { return m_data; }

private:
    bool AcceptHeader(const uint8_t* data, uint32_t length, const SimIdentity& identity);
    bool AcceptBlock(uint8_t bufferId, uint32_t offset, const uint8_t* data, uint32_t length);
    bool AcceptSave(uint32_t length);

    bool m_downloading = false;
    ZvpGeometry m_geometry;  // of the header that started the download
    std::string m_revision;
    uint32_t m_blocksReceived = 0;
    int m_taken = 0;
    std::string m_takenRevision;
    std::vector<uint8_t> m_header;
    std::vector<uint8_t> m_data;
};
