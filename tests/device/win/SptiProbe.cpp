// A console probe of the pass-through transport against the machine's real
// drives: the drive list, INQUIRY and GET CONFIGURATION with the bytes that
// arrived, the adapter's capability query, and the readiness test and the
// download of a small firmware image to the first drive that the entry list
// supports, which a drive that is not the RX-318K-P refuses; every packet
// is printed as it went and ended. Not a test: it prints what a real driver
// answers, for a person to read.
//   spti_probe.exe
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/DriveScan.h"
#include "catalogue/EntryList.h"
#include "catalogue/ZvpFormat.h"
#include "catalogue/ZvpImage.h"
#include "device/CdCommand.h"
#include "device/win/SptiTransport.h"
#include "tests/device/ForwardingTransport.h"
#include "update/Updater.h"

namespace {

std::string Hex(const uint8_t* bytes, size_t count)
{
    std::string text;
    char byte[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", bytes[i]);
        text += byte;
    }
    return text;
}

// The transport, with every packet printed: its bytes, how it ended and
// the data bytes that moved.
class CPrintingTransport : public CForwardingTransport {
public:
    explicit CPrintingTransport(CTransport& inner) : CForwardingTransport(inner) {}

    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override
    {
        const BOOL result =
            CForwardingTransport::ExecutePacket(direction, packet, packetLength, buffer, length);
        const CCdCommandError e = GetCommandError();
        std::printf("  packet %-35s %s %-5u -> %s, moved %u", Hex(packet, size_t(packetLength)).c_str(),
                    direction == kDataIn ? "in " : direction == kDataOut ? "out" : "   ", length,
                    result ? "TRUE" : "FALSE", GetTransferredLength());
        if (!result)
            std::printf(", sense %02X/%02X/%02X", e.m_senseKey, e.m_asc, e.m_ascq);
        std::printf("\n");
        return result;
    }
    BOOL GetAdapterLimits(CAdapterLimits& limits) override
    {
        const BOOL known = CForwardingTransport::GetAdapterLimits(limits);
        if (known)
            std::printf("  capabilities: MaximumTransferLength %u, MaximumPhysicalPages %u, AlignmentMask %u\n",
                        limits.m_nMaximumTransferLength, limits.m_nMaximumPhysicalPages, limits.m_alignmentMask);
        else
            std::printf("  capabilities: not known (IOCTL_SCSI_GET_CAPABILITIES failed, GetLastError %lu)\n",
                        GetLastError());
        return known;
    }
};

void ProbeDrive(CCdCommand& command, int index)
{
    const BOOL opened = command.SelectDevice(static_cast<uint32_t>(index));
    std::printf("drive %d: %s\n", index, command.GetDeviceName().GetString());
    if (!opened) {
        std::printf("  does not open (GetLastError %lu)\n", GetLastError());
        return;
    }
    alignas(16) uint8_t answer[96] = {};
    for (const bool vendor : {true, false}) {
        try {
            if (vendor)
                command.VendorInquiry(answer, 36);
            else
                command.Inquiry(answer, 36);
            CInquiryInfo info;
            info.Parse(answer, command.GetTransferredLength());
            std::printf("  %s INQUIRY: \"%s\" \"%s\" \"%s\"\n", vendor ? "vendor" : "standard",
                        info.GetVendor().GetString(), info.GetProduct().GetString(), info.GetRevision().GetString());
        } catch (const CCdCommandError&) {
        }
    }
    try {
        command.GetConfiguration(answer, 16, 2, 3);
        std::printf("  GET CONFIGURATION: %s; loading mechanism %d\n",
                    Hex(answer, command.GetTransferredLength()).c_str(),
                    ReadLoadingMechanism(answer, command.GetTransferredLength()));
    } catch (const CCdCommandError&) {
        std::printf("  GET CONFIGURATION refused: loading mechanism 1\n");
    }
    // A transfer longer than the answer: INQUIRY asks for 36 bytes in a
    // 96-byte request, and the driver reports what really moved.
    try {
        command.Inquiry(answer, sizeof answer);
        std::printf("  INQUIRY of 36 bytes in a %u-byte request: %u bytes arrived\n",
                    static_cast<unsigned>(sizeof answer), command.GetTransferredLength());
    } catch (const CCdCommandError&) {
    }
    CAdapterLimits limits;
    command.GetAdapterLimits(limits);
}

// A 128-byte header and one 2 KiB block for the KELM RX-318K-P, revision DAD.
bool WriteImage(const char* path)
{
    std::vector<uint8_t> data(2048);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i);
    ZvpFileFields fields;
    fields.vendor = "KELM";
    fields.product = "RX-318K-P";
    fields.revision = "DAD";
    fields.blockSize = 2048;
    std::vector<uint8_t> file;
    CString problem;
    if (!BuildZvpFile(fields, data.data(), data.size(), file, problem))
        return false;
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

void ProbeUpdate(CCdCommand& command)
{
    CEntryList entries;
    std::vector<CDriveInfo> drives;
    std::printf("scan:\n");
    ScanDrives(command, entries, drives);
    if (drives.empty()) {
        std::printf("no supported drive: no update tried\n");
        return;
    }
    std::printf("update of %s (loading mechanism %d):\n", drives[0].GetDisplayName().GetString(),
                drives[0].GetLoadingMechanism());
    char path[MAX_PATH] = {};
    GetTempPathA(sizeof path, path);
    std::string file = std::string(path) + "spti-probe.zvp";
    if (!WriteImage(file.c_str())) {
        std::printf("the image could not be written\n");
        return;
    }
    CUpdater updater(1);
    updater.SetDrive(drives[0]);
    updater.SetImage(new CZvpImage(CString(file.c_str())));
    updater.SetDownloadFlag6(1);
    try {
        const BOOL ready = updater.CheckReady();
        std::printf("CheckReady: %s\n", ready ? "TRUE" : "FALSE");
        if (ready)
            std::printf("Update: %s\n", updater.Update() ? "TRUE" : "FALSE");
    } catch (const CCdCommandError& e) {
        std::printf("refused: %02X/%02X/%02X\n", e.m_senseKey, e.m_asc, e.m_ascq);
    }
    DeleteFileA(file.c_str());
}

}  // namespace

int main()
{
    CSptiTransport transport;
    CPrintingTransport printing(transport);
    CCdCommand command(&printing);
    g_pCommand = &command;
    std::printf("drives: %d\n", command.GetDeviceCount());
    for (int i = 0; i < command.GetDeviceCount(); ++i)
        ProbeDrive(command, i);
    ProbeUpdate(command);
    g_pCommand = nullptr;
    return 0;
}
