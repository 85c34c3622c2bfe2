#include "catalogue/DriveScan.h"

#include <algorithm>
#include <cstdint>

#include "device/BigEndian.h"

namespace {

constexpr uint32_t kInquiryLength = 36;
constexpr uint32_t kConfigurationLength = 16;
constexpr uint8_t kOnlyStartingFeature = 2;  // RT 2: the descriptor of the starting feature
constexpr uint32_t kRemovableMediumFeature = 0x0003;
constexpr size_t kDataLengthBytes = 4;        // the header's data length counts the bytes after it
constexpr size_t kFeatureCodeByte = 8;        // the first descriptor's feature code, bytes 8 and 9
constexpr size_t kLoadingMechanismByte = 12;  // 8-byte header, then the descriptor's byte 4
constexpr int kTrayLoader = 1;

// The name listed for a drive: its letter, the standard INQUIRY texts as the
// drive pads them, and its LUN.
CString MakeDisplayName(CCdCommand& command, const CInquiryInfo& inquiry)
{
    CString name;
    name.Format("%s %s %s %s[%d]", command.GetDeviceName().GetString(),
                inquiry.GetVendor().GetString(), inquiry.GetProduct().GetString(),
                inquiry.GetRevision().GetString(), command.GetLun());
    return name;
}

}  // namespace

int ReadLoadingMechanism(const uint8_t* answer, size_t length)
{
    if (answer == nullptr || length < kDataLengthBytes)
        return kTrayLoader;
    const uint64_t answered = uint64_t(kDataLengthBytes) + GetBigEndian32(answer);
    const uint64_t valid = std::min<uint64_t>(answered, length);
    if (valid <= kLoadingMechanismByte || GetBigEndian16(answer + kFeatureCodeByte) != kRemovableMediumFeature)
        return kTrayLoader;
    return answer[kLoadingMechanismByte] >> 5;
}

bool IdentifyDrive(CCdCommand& command, int index, CDriveInfo& record)
{
    if (index < 0 || !command.SelectDevice(static_cast<uint32_t>(index)))
        return false;
    // One reply buffer for every answer: bytes past an answer stay zero, so a
    // record never holds another drive's bytes. Aligned as adapters ask of
    // a data buffer (masks up to 15).
    alignas(16) uint8_t reply[CInquiryInfo::kDataLength] = {};
    // Each answer is read only as far as it arrived: a text cut short
    // ends where the drive stopped, and a field that never came is empty.
    CInquiryInfo vendorInquiry, inquiry;
    try {
        command.VendorInquiry(reply, kInquiryLength);
        vendorInquiry.Parse(reply, command.GetTransferredLength());
        command.Inquiry(reply, kInquiryLength);
        inquiry.Parse(reply, command.GetTransferredLength());
    } catch (...) {
        return false;  // not a drive this program can talk to
    }
    int mechanism = kTrayLoader;
    try {
        command.GetConfiguration(reply, kConfigurationLength, kOnlyStartingFeature,
                                 kRemovableMediumFeature);
        mechanism = ReadLoadingMechanism(reply, command.GetTransferredLength());
    } catch (...) {
        // A drive without the feature list is taken for a tray loader.
    }
    record = CDriveInfo();
    record.SetVendorInquiry(vendorInquiry);
    record.SetInquiry(inquiry);
    record.SetDeviceIndex(index);
    record.SetLoadingMechanism(mechanism);
    record.SetDisplayName(MakeDisplayName(command, inquiry));
    return true;
}

int ScanDrives(CCdCommand& command, CEntryList& entries, std::vector<CDriveInfo>& drives)
{
    drives.clear();
    command.RescanDevices();
    for (int i = 0; i < command.GetDeviceCount(); ++i) {
        CDriveInfo record;
        if (IdentifyDrive(command, i, record) && entries.IsSupported(record))
            drives.push_back(record);
    }
    return drives.empty() ? 0 : 1;
}
