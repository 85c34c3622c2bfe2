// The simulated drive's answers to the commands the program sends, other
// than WRITE BUFFER (SimWriteBuffer.cpp). Each data-in answer is built whole
// in its standard layout; SendDataIn cuts it to the allocation length and to
// the buffer.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "device/BigEndian.h"
#include "sim/SimCommand.h"
#include "sim/SimDrive.h"

namespace {

// Copies text into a fixed field, cut to the field and blank-padded.
template <size_t N>
void PutPadded(char (&field)[N], const std::string& text)
{
    std::memset(field, ' ', N);
    std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

// --- INQUIRY (SPC) ---

constexpr uint8_t kInquiryEvpd = 0x01;            // packet byte 1
constexpr int kInquiryPageCode = 2;               // packet byte
constexpr int kInquiryAllocationLength = 4;       // packet byte
constexpr int kInquiryControl = 5;                // packet byte
constexpr uint8_t kInquiryVendorSpecific = 0x80;  // in the control byte
constexpr uint8_t kDeviceTypeCdDvd = 0x05;
constexpr uint8_t kRemovableMediumBit = 0x80;
constexpr uint8_t kAtapiResponseFormat = 0x32;

// Standard INQUIRY data, 36 bytes.
struct InquiryData {
    uint8_t deviceType;        // peripheral qualifier 0 in bits 7-5, device type in 4-0
    uint8_t removable;         // RMB in bit 7
    uint8_t version;           // 0: no ANSI version claimed, as ATAPI drives report
    uint8_t responseFormat;    // ATAPI version 3 in bits 7-4, response data format 2
    uint8_t additionalLength;  // the bytes after this one
    uint8_t flags[3];
    char vendor[8];
    char product[16];
    char revision[4];
};
static_assert(sizeof(InquiryData) == 36, "standard INQUIRY data");
static_assert(offsetof(InquiryData, vendor) == 8 && offsetof(InquiryData, product) == 16 &&
                  offsetof(InquiryData, revision) == 32,
              "INQUIRY text fields");

// --- GET CONFIGURATION (MMC) ---

// Request types 0 (every feature from the starting one) and 1 (the current
// ones from it) give the same answer here; 3 is reserved.
constexpr uint8_t kRequestTypeMask = 0x03;         // packet byte 1
constexpr uint8_t kRequestOne = 2;                 // only the starting feature
constexpr int kStartingFeature = 2;                // packet bytes 2 and 3
constexpr int kConfigurationAllocationLength = 7;  // packet bytes 7 and 8
constexpr uint16_t kRemovableMediumFeature = 0x0003;
constexpr uint8_t kPersistentCurrent = 0x03;  // feature version 0
constexpr uint16_t kNoProfile = 0x0000;
constexpr uint16_t kProfileCdRom = 0x0008;

struct FeatureHeader {
    uint8_t dataLength[4];  // the bytes after this field
    uint8_t reserved[2];
    uint8_t currentProfile[2];
};

struct RemovableMediumDescriptor {
    uint8_t featureCode[2];
    uint8_t versionFlags;  // version in bits 5-2, persistent in bit 1, current in bit 0
    uint8_t additionalLength;
    uint8_t mechanism;  // loading mechanism type in bits 7-5, flags below
    uint8_t reserved[3];
};

struct ConfigurationAnswer {
    FeatureHeader header;
    RemovableMediumDescriptor removableMedium;
};
static_assert(sizeof(FeatureHeader) == 8 && sizeof(RemovableMediumDescriptor) == 8,
              "feature header and Removable Medium descriptor");
static_assert(offsetof(ConfigurationAnswer, removableMedium) +
                      offsetof(RemovableMediumDescriptor, mechanism) ==
                  12,
              "the loading mechanism is answer byte 12");

// Every feature from 0000h, as a drive that ignores the request type sends it.
constexpr uint16_t kProfileListFeature = 0x0000;
constexpr uint16_t kCoreFeature = 0x0001;
constexpr uint16_t kProfileDvdRom = 0x0010;
constexpr uint8_t kCoreVersionFlags = 0x0B;  // version 2, persistent, current
constexpr uint32_t kInterfaceAtapi = 0x00000002;

struct ProfileDescriptor {
    uint8_t profile[2];
    uint8_t current;  // bit 0
    uint8_t reserved;
};

struct ProfileListDescriptor {
    uint8_t featureCode[2];
    uint8_t versionFlags;
    uint8_t additionalLength;
    ProfileDescriptor profiles[2];
};

struct CoreDescriptor {
    uint8_t featureCode[2];
    uint8_t versionFlags;
    uint8_t additionalLength;
    uint8_t physicalInterface[4];
    uint8_t flags;
    uint8_t reserved[3];
};

struct AllFeaturesAnswer {
    FeatureHeader header;
    ProfileListDescriptor profileList;
    CoreDescriptor core;
    RemovableMediumDescriptor removableMedium;
};
static_assert(sizeof(ProfileListDescriptor) == 12 && sizeof(CoreDescriptor) == 12 &&
                  sizeof(AllFeaturesAnswer) == 40,
              "profile list, Core and Removable Medium after the header");
static_assert(offsetof(AllFeaturesAnswer, profileList) + offsetof(ProfileListDescriptor, profiles) == 12,
              "answer byte 12 is the first byte of the first profile number");

// --- GET EVENT STATUS NOTIFICATION (MMC) ---

constexpr uint8_t kPolled = 0x01;            // packet byte 1
constexpr int kClassRequest = 4;             // packet byte
constexpr int kEventAllocationLength = 7;    // packet bytes 7 and 8
constexpr uint8_t kMediaClassBit = 0x10;     // in the class request and the supported classes
constexpr uint8_t kMediaClass = 4;           // notification class field
constexpr uint8_t kNoEventAvailable = 0x80;  // NEA, in the notification class field
constexpr uint8_t kMediaPresent = 0x02;      // media status bits
constexpr uint8_t kTrayOpen = 0x01;

struct EventHeader {
    uint8_t descriptorLength[2];  // the bytes after this field
    uint8_t notificationClass;    // NEA in bit 7, class in bits 2-0
    uint8_t supportedClasses;
};

struct MediaEventDescriptor {
    uint8_t eventCode;  // 0: no change
    uint8_t mediaStatus;
    uint8_t startSlot;
    uint8_t endSlot;
};

struct MediaEventAnswer {
    EventHeader header;
    MediaEventDescriptor media;
};
static_assert(sizeof(EventHeader) == 4 && sizeof(MediaEventAnswer) == 8, "media event answer");
static_assert(offsetof(MediaEventAnswer, media) + offsetof(MediaEventDescriptor, mediaStatus) == 5,
              "the media status is answer byte 5");

// --- MODE SENSE(10) (SPC, MMC) ---

constexpr int kModePage = 2;              // packet byte: page control in bits 7-6, code in 5-0
constexpr int kModeAllocationLength = 7;  // packet bytes 7 and 8
constexpr uint8_t kPageCodeMask = 0x3F;
constexpr uint8_t kSavedValues = 3;       // page control
constexpr uint8_t kReadErrorRecoveryPage = 0x01;
constexpr uint8_t kAllPages = 0x3F;
constexpr uint8_t kMediumTypeClosedEmpty = 0x70;  // door closed, no disc
constexpr uint8_t kMediumTypeOpen = 0x71;         // door open

struct ModeParameterHeader10 {
    uint8_t modeDataLength[2];  // the bytes after this field
    uint8_t mediumType;
    uint8_t deviceSpecific;
    uint8_t reserved[2];
    uint8_t blockDescriptorLength[2];
};

struct ReadErrorRecoveryPage {
    uint8_t pageCode;
    uint8_t pageLength;  // the bytes after this field
    uint8_t parameters[10];
};

struct ModeSenseAnswer {
    ModeParameterHeader10 header;
    ReadErrorRecoveryPage page;
};
static_assert(sizeof(ModeParameterHeader10) == 8 &&
                  offsetof(ModeParameterHeader10, mediumType) == 2,
              "mode parameter header (10)");
static_assert(sizeof(ReadErrorRecoveryPage) == 12 && sizeof(ModeSenseAnswer) == 20,
              "read error recovery page after the header");

// --- PREVENT ALLOW MEDIUM REMOVAL (MMC) ---

constexpr int kPreventField = 4;    // packet byte
constexpr uint8_t kPrevent = 0x01;  // bit 0; bit 1 is the persistent prevent

}  // namespace

bool CSimDrive::AnswerTestUnitReady(SimSense& refusal) const
{
    if (m_medium.trayOpen) {
        refusal = sim_sense::kMediumNotPresentTrayOpen;
        return false;
    }
    if (!m_medium.discPresent) {
        refusal = sim_sense::kMediumNotPresentTrayClosed;
        return false;
    }
    return true;
}

bool CSimDrive::AnswerInquiry(SimCommand& command, SimSense& refusal) const
{
    // The drive has no vital product data pages.
    if ((command.cdb[1] & kInquiryEvpd) != 0 || command.cdb[kInquiryPageCode] != 0) {
        refusal = sim_sense::kInvalidFieldInCdb;
        return false;
    }
    const SimIdentity& identity =
        (command.cdb[kInquiryControl] & kInquiryVendorSpecific) != 0 ? vendorIdentity
                                                                      : standardIdentity;
    InquiryData data = {};
    data.deviceType = kDeviceTypeCdDvd;
    data.removable = kRemovableMediumBit;
    data.responseFormat = kAtapiResponseFormat;
    data.additionalLength = sizeof(InquiryData) - 5;
    PutPadded(data.vendor, identity.vendor);
    PutPadded(data.product, identity.product);
    PutPadded(data.revision, identity.revision);
    command.SendDataIn(&data, sizeof data, command.cdb[kInquiryAllocationLength]);
    return true;
}

bool CSimDrive::AnswerGetConfiguration(SimCommand& command, SimSense& refusal) const
{
    const uint8_t requestType = command.cdb[1] & kRequestTypeMask;
    if (getConfigurationRefused) {
        refusal = sim_sense::kInvalidOperationCode;
        return false;
    }
    if (requestType > kRequestOne) {
        refusal = sim_sense::kInvalidFieldInCdb;
        return false;
    }
    if (ignoresRequestType)
        return AnswerAllFeatures(command);
    // The one feature the drive describes is Removable Medium, always current.
    const uint32_t start = command.Field16(kStartingFeature);
    const bool withDescriptor = requestType == kRequestOne ? start == kRemovableMediumFeature
                                                           : start <= kRemovableMediumFeature;
    const uint32_t size = withDescriptor ? sizeof(ConfigurationAnswer) : sizeof(FeatureHeader);

    ConfigurationAnswer answer = {};
    PutBigEndian32(answer.header.dataLength, size - 4);
    const bool discLoaded = m_medium.discPresent && !m_medium.trayOpen;
    PutBigEndian16(answer.header.currentProfile, discLoaded ? kProfileCdRom : kNoProfile);
    PutBigEndian16(answer.removableMedium.featureCode, kRemovableMediumFeature);
    answer.removableMedium.versionFlags = kPersistentCurrent;
    answer.removableMedium.additionalLength = sizeof(RemovableMediumDescriptor) - 4;
    answer.removableMedium.mechanism = removableMediumByte;
    command.SendDataIn(&answer, size, command.Field16(kConfigurationAllocationLength));
    return true;
}

bool CSimDrive::AnswerAllFeatures(SimCommand& command) const
{
    const bool discLoaded = m_medium.discPresent && !m_medium.trayOpen;
    AllFeaturesAnswer answer = {};
    PutBigEndian32(answer.header.dataLength, sizeof answer - 4);
    PutBigEndian16(answer.header.currentProfile, discLoaded ? kProfileCdRom : kNoProfile);

    PutBigEndian16(answer.profileList.featureCode, kProfileListFeature);
    answer.profileList.versionFlags = kPersistentCurrent;
    answer.profileList.additionalLength = sizeof answer.profileList.profiles;
    PutBigEndian16(answer.profileList.profiles[0].profile, kProfileDvdRom);
    PutBigEndian16(answer.profileList.profiles[1].profile, kProfileCdRom);
    answer.profileList.profiles[1].current = discLoaded ? 1 : 0;

    PutBigEndian16(answer.core.featureCode, kCoreFeature);
    answer.core.versionFlags = kCoreVersionFlags;
    answer.core.additionalLength = sizeof(CoreDescriptor) - 4;
    PutBigEndian32(answer.core.physicalInterface, kInterfaceAtapi);

    PutBigEndian16(answer.removableMedium.featureCode, kRemovableMediumFeature);
    answer.removableMedium.versionFlags = kPersistentCurrent;
    answer.removableMedium.additionalLength = sizeof(RemovableMediumDescriptor) - 4;
    answer.removableMedium.mechanism = removableMediumByte;
    command.SendDataIn(&answer, sizeof answer, command.Field16(kConfigurationAllocationLength));
    return true;
}

bool CSimDrive::AnswerEventStatus(SimCommand& command, SimSense& refusal) const
{
    if (eventStatusRefused) {
        refusal = sim_sense::kInvalidOperationCode;
        return false;
    }
    // ATAPI drives report events only when polled; the asynchronous form is refused.
    if ((command.cdb[1] & kPolled) == 0) {
        refusal = sim_sense::kInvalidFieldInCdb;
        return false;
    }
    if (!eventAnswer.empty()) {
        command.SendDataIn(eventAnswer.data(), static_cast<uint32_t>(eventAnswer.size()),
                           command.Field16(kEventAllocationLength));
        return true;
    }
    MediaEventAnswer answer = {};
    answer.header.supportedClasses = kMediaClassBit;
    uint32_t size = sizeof(EventHeader);
    if ((command.cdb[kClassRequest] & kMediaClassBit) != 0) {
        answer.header.notificationClass = kMediaClass;
        // A disc lying on the open tray is not loaded: the drive reports
        // the open tray alone.
        const int status = m_medium.trayOpen ? kTrayOpen : (m_medium.discPresent ? kMediaPresent : 0);
        answer.media.mediaStatus = static_cast<uint8_t>(status);
        size = sizeof(MediaEventAnswer);
    } else {
        // None of the requested classes is supported: the header alone.
        answer.header.notificationClass = kNoEventAvailable;
    }
    PutBigEndian16(answer.header.descriptorLength, size - 2);
    command.SendDataIn(&answer, std::min(size, eventAnswerLimit),
                       command.Field16(kEventAllocationLength));
    return true;
}

bool CSimDrive::AnswerModeSense10(SimCommand& command, SimSense& refusal) const
{
    const uint8_t pageCode = command.cdb[kModePage] & kPageCodeMask;
    if ((command.cdb[kModePage] >> 6) == kSavedValues) {
        refusal = sim_sense::kSavingParametersNotSupported;
        return false;
    }
    if (pageCode != kReadErrorRecoveryPage && pageCode != kAllPages) {
        refusal = sim_sense::kInvalidFieldInCdb;
        return false;
    }
    if (!modeSenseAnswer.empty()) {
        command.SendDataIn(modeSenseAnswer.data(), static_cast<uint32_t>(modeSenseAnswer.size()),
                           command.Field16(kModeAllocationLength));
        return true;
    }
    // The page's parameters stay zero: default error recovery, none changeable.
    ModeSenseAnswer answer = {};
    PutBigEndian16(answer.header.modeDataLength, sizeof(ModeSenseAnswer) - 2);
    if (m_medium.trayOpen)
        answer.header.mediumType = kMediumTypeOpen;
    else
        answer.header.mediumType = m_medium.discPresent ? discMediumType : kMediumTypeClosedEmpty;
    answer.page.pageCode = kReadErrorRecoveryPage;
    answer.page.pageLength = sizeof(ReadErrorRecoveryPage) - 2;
    command.SendDataIn(&answer, sizeof answer, command.Field16(kModeAllocationLength));
    return true;
}

bool CSimDrive::AnswerPreventAllow(const SimCommand& command)
{
    m_locked = (command.cdb[kPreventField] & kPrevent) != 0;
    return true;
}
