// The download against the limits of the adapter behind the drive: a block
// that one request cannot carry stops the update before the drive is
// touched, and a block whose place in the image misses the adapter's
// alignment goes out from one aligned buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "tests/update/UpdateTestSupport.h"
#include "update/Updater.h"

namespace {

using namespace update_test;

// The file with header length W (the data at W + 2): the header grows by
// zero bytes before the data.
std::vector<uint8_t> WithHeaderLength(std::vector<uint8_t> file, uint16_t w)
{
    const size_t dataOffset = 128;  // where DadFile puts the data
    file.insert(file.begin() + dataOffset, size_t(w + 2) - dataOffset, 0);
    zvp_fixtures::Patch16(file, 0, w);
    return file;
}

CAdapterLimits Limits(uint32_t maximumTransferLength, uint32_t pages, uint32_t alignmentMask)
{
    CAdapterLimits limits;
    limits.m_nMaximumTransferLength = maximumTransferLength;
    limits.m_nMaximumPhysicalPages = pages;
    limits.m_alignmentMask = alignmentMask;
    return limits;
}

uintptr_t AddressOf(const void* data)
{
    return reinterpret_cast<uintptr_t>(data);
}

class AdapterLimits : public UpdateTest {};

TEST(AdapterLimitsRecord, LargestTransferTakesTheSmallerLimitAndAPageLessUnlessPageAligned)
{
    struct Case {
        const char* name;
        CAdapterLimits limits;
        uintptr_t address;
        uint64_t largest;
    };
    const Case cases[] = {
        {"transfer length alone", Limits(0x10000, 0, 0), 0x1004, 0x10000},
        {"pages, page-aligned buffer", Limits(0, 16, 0), 0x3000, 16 * 4096},
        {"pages, any other buffer", Limits(0, 16, 0), 0x3004, 15 * 4096},
        {"the smaller of both", Limits(0x20000, 16, 0), 0x3004, 15 * 4096},
        {"the smaller of both, the other way", Limits(0x8000, 256, 0), 0x3004, 0x8000},
        {"one page, not page-aligned: nothing", Limits(0, 1, 0), 0x3004, 0},
        {"nothing reported", Limits(0, 0, 0), 0x3001, UINT64_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.limits.LargestTransfer(c.address), c.largest) << c.name;
    EXPECT_TRUE(Limits(0, 0, 3).IsAligned(0x1000));
    EXPECT_FALSE(Limits(0, 0, 3).IsAligned(0x1002));
    EXPECT_TRUE(Limits(0x100, 0, 3).Carries(0x1000, 0x100));
    EXPECT_FALSE(Limits(0x100, 0, 3).Carries(0x1000, 0x101));
    EXPECT_FALSE(Limits(0x100, 0, 3).Carries(0x1001, 0x10));
}

TEST_F(AdapterLimits, BlockOneRequestCannotCarryStopsTheUpdateBeforeAnyWriteBuffer)
{
    // 32 KiB blocks behind a 128-byte header block, from an image whose
    // buffer is not page-aligned; the mode 4 header block of 200 bytes for
    // the header cases.
    struct Case {
        const char* name;
        CAdapterLimits limits;
        uint16_t headerLength;  // W
        BOOL updated;
    };
    const Case cases[] = {
        {"transfer length one byte short of a block", Limits(0x7FFF, 0, 0), 126, FALSE},
        {"transfer length a whole block", Limits(0x8000, 0, 0), 126, TRUE},
        {"seven pages carry less than a block from any buffer", Limits(0, 7, 0), 126, FALSE},
        {"eight pages carry a block from a page", Limits(0, 8, 0), 126, TRUE},
        {"nine pages carry a block from any buffer", Limits(0, 9, 0), 126, TRUE},
        {"an adapter of 256 pages and 1 MiB", Limits(0x100000, 256, 3), 126, TRUE},
        {"as Wine reports a drive's adapter", Limits(0x8000, 8, 4096), 126, TRUE},
        {"the header block longer than a request", Limits(199, 0, 0), 198, FALSE},
        // An odd header puts blocks off the mask; the copy meets masks up to 64 KiB.
        {"a mask wider than the copy meets", Limits(0x100000, 0, 0x1FFFF), 127, FALSE},
        {"a mask of 8 KiB", Limits(0x100000, 0, 0x1FFF), 127, TRUE},
        {"a mask of a page", Limits(0x100000, 0, 0xFFF), 127, TRUE},
    };
    for (const Case& c : cases) {
        CaseMachine one({CSimDrive()});
        CSimTransport& machine = one.transport;
        CUpdater updater(1);
        updater.SetDrive(Record());
        const std::vector<uint8_t> file = zvp_fixtures::DadFile(zvp_fixtures::Counting(4 * 0x8000), 0x8000);
        updater.SetImage(Image(WithHeaderLength(file, c.headerLength)));
        updater.SetDownloadFlag6(1);
        ASSERT_TRUE(updater.CheckReady()) << c.name;
        machine.Drive(0).adapter = c.limits;  // the download's blocks meet it; the small answers need not
        machine.ClearLog();

        EXPECT_EQ(updater.Update(), c.updated) << c.name;
        if (c.updated) {
            EXPECT_EQ(machine.Log().size(), 6u) << c.name << ": header, four blocks, save";
            EXPECT_EQ(machine.Drive(0).Loader().GetFirmwareTaken(), 1) << c.name;
            EXPECT_TRUE(machine.Drive(0).IsLocked()) << c.name;
            continue;
        }
        // Nothing but the release of the tray reached the drive.
        ASSERT_EQ(OpcodesSent(machine), std::vector<uint8_t>{kPreventAllow}) << c.name;
        EXPECT_EQ(machine.Log()[0].packet[4], 0x00) << c.name;
        EXPECT_FALSE(machine.Drive(0).Loader().IsDownloading()) << c.name;
        EXPECT_EQ(machine.Drive(0).Loader().GetReceivedHeader().size(), 0u) << c.name;
        EXPECT_FALSE(machine.Drive(0).IsLocked()) << c.name;
    }
}

TEST_F(AdapterLimits, MisalignedBlocksGoOutFromOneAlignedBuffer)
{
    // W = 127: the data starts at an odd offset, and with 5-byte blocks the
    // blocks lie at 1, 2, 3, 0, 1 ... mod 4 in the image.
    const std::vector<uint8_t> data = zvp_fixtures::Counting(40 * 5);
    const std::vector<uint8_t> file = WithHeaderLength(zvp_fixtures::DadFile(data, 5), 127);
    for (const uint32_t mask : {0u, 1u, 3u, 7u}) {
        CSimDrive drive;
        drive.adapter = Limits(0x10000, 17, mask);
        CaseMachine one({drive});
        CSimTransport& machine = one.transport;
        CZvpImage* image = Image(file);
        CUpdater updater(1);
        updater.SetDrive(Record());
        updater.SetImage(image);
        updater.SetDownloadFlag6(1);
        ASSERT_TRUE(updater.Update()) << mask;

        const std::vector<SimPacket>& log = machine.Log();
        ASSERT_EQ(log.size(), 42u) << mask;
        std::set<const void*> copies;
        for (size_t i = 0; i + 1 < log.size(); ++i) {
            const SimPacket& p = log[i];
            const uint8_t* inImage = i == 0 ? image->GetHeaderBlock() : image->GetBlockData(int(i) - 1);
            EXPECT_EQ(AddressOf(p.buffer) & mask, 0u) << "mask " << mask << ", command " << i;
            if ((AddressOf(inImage) & mask) == 0) {
                EXPECT_EQ(p.buffer, inImage) << "mask " << mask << ", command " << i << ": aligned, from the image";
            } else {
                copies.insert(p.buffer);
            }
        }
        // One buffer, reused; none for the mask that everything meets.
        EXPECT_EQ(copies.size(), mask == 0 ? 0u : 1u) << mask;
        EXPECT_EQ(machine.Drive(0).Loader().GetReceivedData(), data) << mask;
        EXPECT_EQ(machine.Drive(0).Loader().GetFirmwareTaken(), 1) << mask;
    }
}

TEST_F(AdapterLimits, BlocksTooLongForTheirPagesGoFromThePageAlignedCopy)
{
    // Eight pages carry 32 KiB only from a page-aligned buffer: a block of
    // the image, off a page, cannot go from where it lies. With a mask of
    // 4096, as Wine reports it, the copy lies on 8 KiB.
    const std::vector<uint8_t> data = zvp_fixtures::Counting(4 * 0x8000);
    for (const uint32_t mask : {0u, 4096u}) {
        CSimDrive drive;
        drive.adapter = Limits(0x8000, 8, mask);
        CaseMachine one({drive});
        CZvpImage* image = Image(zvp_fixtures::DadFile(data, 0x8000));
        CUpdater updater(1);
        updater.SetDrive(Record());
        updater.SetImage(image);
        ASSERT_TRUE(updater.Update()) << mask;
        const std::vector<SimPacket>& log = one.transport.Log();
        ASSERT_EQ(log.size(), 6u) << mask;
        for (int i = 0; i < 4; ++i) {
            const SimPacket& block = log[1 + size_t(i)];
            EXPECT_NE(block.buffer, image->GetBlockData(i)) << mask << ", block " << i;
            EXPECT_EQ(block.buffer, log[1].buffer) << mask << ", block " << i << ": one buffer";
            EXPECT_EQ(AddressOf(block.buffer) % (mask == 0 ? 4096 : 8192), 0u) << mask << ", block " << i;
        }
        EXPECT_EQ(one.transport.Drive(0).Loader().GetReceivedData(), data) << mask;
    }
}

TEST_F(AdapterLimits, UnknownLimitsSendEveryBlockFromTheImage)
{
    const std::vector<uint8_t> data = zvp_fixtures::Counting(8 * 5);
    CZvpImage* image = Image(WithHeaderLength(zvp_fixtures::DadFile(data, 5), 127));
    CUpdater updater(1);
    updater.SetDrive(Record());
    updater.SetImage(image);
    ASSERT_TRUE(updater.Update());
    const std::vector<SimPacket>& log = transport.Log();
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[0].buffer, image->GetHeaderBlock());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(log[1 + i].buffer, image->GetBlockData(i)) << i;
    EXPECT_EQ(Drive().Loader().GetReceivedData(), data);
}

}  // namespace
