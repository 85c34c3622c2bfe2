// The readiness test and the download through the pass-through transport,
// under Wine, on device calls that answer like an empty drive behind an
// adapter: what the capability query answers decides whether the download
// starts at all and from which buffers it goes, and a block the driver moved
// only in part fails it. Checked by the exact requests that reach the drive.
#include <windows.h>
#include <winioctl.h>
#include <ntddscsi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue/ZvpImage.h"
#include "device/AdapterLimits.h"
#include "device/CdCommand.h"
#include "device/win/SptiTransport.h"
#include "framework/Sleep.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/ZvpFixtures.h"
#include "tests/device/win/FakeDeviceCalls.h"
#include "update/Updater.h"

namespace {

// A request as the drive saw it: "TEST UNIT READY", "EVENT", "LOCK",
// "UNLOCK", "WB4", "WB6", "WB7", each with its data length.
struct Seen {
    std::string what;
    uint32_t length;
    uintptr_t buffer;
    bool operator==(const Seen& other) const { return what == other.what && length == other.length; }
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << seen.what << " " << seen.length;
}

std::string Name(const PassThroughRequest& request)
{
    switch (request.Cdb[0]) {
    case 0x00:
        return "TEST UNIT READY";
    case 0x4A:
        return "EVENT";
    case 0x1E:
        return request.Cdb[4] != 0 ? "LOCK" : "UNLOCK";
    case 0x3B:
        return "WB" + std::to_string(request.Cdb[1]);
    default:
        return "OPERATION " + std::to_string(request.Cdb[0]);
    }
}

void NoPause(unsigned)
{
}

// Four blocks of 32 KiB behind a header of length W = 127: the data starts
// at an odd offset, so every block lies off a 4-byte alignment.
std::vector<uint8_t> OddHeaderFile()
{
    std::vector<uint8_t> file = zvp_fixtures::DadFile(zvp_fixtures::Counting(4 * 0x8000), 0x8000);
    file.insert(file.begin() + 128, 1, 0);
    zvp_fixtures::Patch16(file, 0, 127);
    return file;
}

class PassThroughDownload : public catalogue_test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        AfxSetSleepHook(&NoPause);
        m_calls.drives['E'] = FakeDrive();
        m_calls.answer = [this](const std::string&, PassThroughRequest& request) { return Answer(request); };
    }

    void TearDown() override
    {
        AfxSetSleepHook(nullptr);
        g_pCommand = nullptr;
        TempFolderTest::TearDown();
    }

    // An empty drive with its tray closed that takes every WRITE BUFFER;
    // the driver moves only movedOut bytes of each data-out block.
    BOOL Answer(PassThroughRequest& request)
    {
        m_seen.push_back({Name(request), request.DataTransferLength, request.DataBuffer});
        uint8_t* data = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(request.DataBuffer));
        switch (request.Cdb[0]) {
        case 0x00:
            request.ScsiStatus = 0x02;
            WriteSense(request, FixedSense(0x02, 0x3A, 0x01));
            break;
        case 0x4A: {
            const uint8_t media[8] = {0x00, 0x06, 0x04, 0x10, 0x00, 0x00, 0x00, 0x00};
            std::memcpy(data, media, std::min<size_t>(sizeof media, request.DataTransferLength));
            break;
        }
        case 0x3B:
            if (request.DataTransferLength > m_movedOut)
                request.DataTransferLength = m_movedOut;
            break;
        default:
            break;
        }
        return TRUE;
    }

    // Runs the readiness test and the download; what Update returned, or
    // -1 when it threw the drive's error.
    int ReadyAndUpdate()
    {
        CSptiTransport transport(m_calls);
        CCdCommand command(&transport);
        g_pCommand = &command;
        CDriveInfo record;
        record.SetDeviceIndex(0);
        record.SetLoadingMechanism(1);
        CUpdater updater(1);
        EXPECT_TRUE(updater.SetDrive(record));
        m_image = new CZvpImage(CString(WriteFile("RX-318K-P_DAD.ZVP", OddHeaderFile()).c_str()));
        updater.SetImage(m_image);
        updater.SetDownloadFlag6(1);
        EXPECT_TRUE(updater.CheckReady());
        int result = -1;
        try {
            result = updater.Update();
        } catch (const CCdCommandError& e) {
            const CCdCommandError zero;
            EXPECT_EQ(std::memcmp(&e, &zero, sizeof zero), 0) << "the driver's short count, no sense";
        }
        // Where each block lay in the image, while it lives.
        m_inImage.clear();
        m_inImage.push_back(reinterpret_cast<uintptr_t>(m_image->GetHeaderBlock()));
        for (int i = 0; i < 4; ++i)
            m_inImage.push_back(reinterpret_cast<uintptr_t>(m_image->GetBlockData(i)));
        g_pCommand = nullptr;
        return result;
    }

    // The data-out requests' buffer addresses, in order.
    std::vector<uintptr_t> WriteBufferAddresses() const
    {
        std::vector<uintptr_t> addresses;
        for (const Seen& seen : m_seen) {
            if (seen.what == "WB4" || seen.what == "WB6")
                addresses.push_back(seen.buffer);
        }
        return addresses;
    }

    CFakeDeviceCalls m_calls;
    std::vector<Seen> m_seen;
    uint32_t m_movedOut = 0xFFFFFFFFu;
    CZvpImage* m_image = nullptr;
    std::vector<uintptr_t> m_inImage;
};

const std::vector<Seen> kWholeDownload = {
    {"TEST UNIT READY", 0, 0}, {"EVENT", 8, 0}, {"LOCK", 0, 0},     {"WB4", 129, 0}, {"WB6", 0x8000, 0},
    {"WB6", 0x8000, 0},        {"WB6", 0x8000, 0}, {"WB6", 0x8000, 0}, {"WB7", 0, 0},
};
const std::vector<Seen> kRefusedBeforeTheDrive = {
    {"TEST UNIT READY", 0, 0}, {"EVENT", 8, 0}, {"LOCK", 0, 0}, {"UNLOCK", 0, 0}};

TEST_F(PassThroughDownload, CapabilityAnswersDecideBeforeAnyWriteBuffer)
{
    struct Case {
        const char* name;
        bool answers;
        DWORD returned;
        IO_SCSI_CAPABILITIES capabilities;
        int result;
        const std::vector<Seen>* seen;
        bool alignedCopies;  // blocks off the mask went from one aligned buffer
        bool enforced = true;  // the driver refuses what the capabilities do not carry
    };
    const Case cases[] = {
        {"the request fails: as ever", false, 24, FakeCapabilities(0, 0, 0), TRUE, &kWholeDownload, false},
        {"an answer that stops before AlignmentMask: as ever", true, 16, FakeCapabilities(0x100000, 0, 0), TRUE,
         &kWholeDownload, false},
        {"transfer length too small", true, 24, FakeCapabilities(0x4000, 0, 0), FALSE, &kRefusedBeforeTheDrive,
         false},
        {"too few pages for a block from any buffer", true, 24, FakeCapabilities(0x100000, 7, 0), FALSE,
         &kRefusedBeforeTheDrive, false},
        // Wine's fixed answer (not enforced: SG_IO carries what it carries).
        {"as Wine answers for a real drive", true, 24, FakeCapabilities(0x8000, 8, 4096), TRUE, &kWholeDownload,
         true, false},
        {"room enough, no alignment", true, 24, FakeCapabilities(0x100000, 256, 0), TRUE, &kWholeDownload, false},
        {"room enough, 4-byte alignment", true, 24, FakeCapabilities(0x100000, 256, 3), TRUE, &kWholeDownload,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls = CFakeDeviceCalls();
        m_calls.drives['E'] = FakeDrive();
        m_calls.drives['E'].capabilitiesAnswer = c.answers;
        m_calls.drives['E'].capabilitiesReturned = c.returned;
        m_calls.drives['E'].capabilities = c.capabilities;
        m_calls.drives['E'].capabilitiesEnforced = c.enforced;
        m_calls.answer = [this](const std::string&, PassThroughRequest& request) { return Answer(request); };
        m_seen.clear();

        EXPECT_EQ(ReadyAndUpdate(), c.result);
        EXPECT_EQ(m_seen, *c.seen);

        // The capability query came after the lock and before the first WRITE BUFFER.
        std::vector<std::string> order;
        for (const std::string& event : m_calls.events) {
            if (event == "capabilities E:" || event == "pass E:")
                order.push_back(event);
        }
        ASSERT_GE(order.size(), 4u);
        EXPECT_EQ(order[3], "capabilities E:");

        const std::vector<uintptr_t> addresses = WriteBufferAddresses();
        if (c.result != TRUE)
            continue;
        ASSERT_EQ(addresses.size(), 5u);
        for (size_t i = 0; i < addresses.size(); ++i) {
            CAdapterLimits limits;
            limits.m_nMaximumTransferLength = c.capabilities.MaximumTransferLength;
            limits.m_nMaximumPhysicalPages = c.capabilities.MaximumPhysicalPages;
            limits.m_alignmentMask = c.capabilities.AlignmentMask;
            if (!c.alignedCopies) {
                EXPECT_EQ(addresses[i], m_inImage[i]) << "block " << i << " straight from the image";
            } else if (limits.Carries(m_inImage[i], i == 0 ? 129 : 0x8000)) {
                EXPECT_EQ(addresses[i], m_inImage[i]) << "block " << i << " goes from where it lies";
            } else {
                EXPECT_EQ(addresses[i] % 4096, 0u) << "block " << i << " from the page-aligned copy";
                EXPECT_EQ(addresses[i], addresses.back()) << "one buffer, reused";
            }
        }
    }
}

TEST_F(PassThroughDownload, BlockTheDriverMovedOnlyInPartFailsAndReleasesTheTray)
{
    m_movedOut = 64;  // of the header block's 129 bytes, and of every block
    EXPECT_EQ(ReadyAndUpdate(), -1);
    // The header block asked for 129 bytes; nothing follows it but the release.
    const std::vector<Seen> expected = {
        {"TEST UNIT READY", 0, 0}, {"EVENT", 8, 0}, {"LOCK", 0, 0}, {"WB4", 129, 0}, {"UNLOCK", 0, 0}};
    EXPECT_EQ(m_seen, expected);
}

}  // namespace
