// What the SCSI generic transport does beyond the common contract: which of
// sysfs's nodes it lists and under what names, how it opens them, the SG_IO
// request it fills, how it reads the host's and the driver's status, the
// residual and the sense, the adapter's limits, and the lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device/linux/SgTransport.h"
#include "tests/device/SenseBytes.h"
#include "tests/device/linux/FakeSgCalls.h"

namespace {

// Drives a CSgTransport against a fake machine whose nodes, attributes and answers each test sets,
// then checks both what the caller gets back and what reached the fake. A test fills the node map,
// builds the transport over it and selects a device by its place in the list, since limits and
// lock are refused while no node is open. Commands land in the fake's answer function, which sets
// status, residual and sense in the SG_IO header as a driver would. The outcome is read from the
// return value, the transferred length and the command error. The fake must outlive the transport,
// which closes its node through it.
FakeSgNode Optical(const std::string& block, const std::string& address = "0:0:0:0")
{
    FakeSgNode node;
    node.block = block;
    node.address = address;
    return node;
}

const uint8_t kTestUnitReady[6] = {};
const uint8_t kInquiry[6] = {0x12, 0, 0, 0, 36, 0};
// The length field, 0x000080, is 128, the size of the block the tests send with it.
const uint8_t kWriteBuffer[12] = {0x3B, 0x04, 0, 0, 0, 0, 0, 0x00, 0x80, 0, 0, 0};

class SgTransportTest : public ::testing::Test {
protected:
    // One drive, sg0 with sr0, selected.
    CSgTransport& OneDrive()
    {
        // The node is entered before the transport is built, so that it is there whenever the
        // transport lists the nodes.
        m_calls.nodes[0] = Optical("sr0");
        m_transport.reset(new CSgTransport(m_calls));
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(m_transport->SelectDevice(0));
        return *m_transport;
    }

    // Declared before the transport and so destroyed after it; the transport's destructor still
    // closes its descriptor through this object.
    CFakeSgCalls m_calls;
    std::unique_ptr<CSgTransport> m_transport;
};

TEST_F(SgTransportTest, ListsOpticalNodesInNumericOrderNamedByTheirBlockDevice)
{
    // Takes sg0, so that a device's index in the list differs from its node number: index 0 is
    // sg1.
    FakeSgNode disk = Optical("");
    disk.type = 0;  // a disk: not listed
    FakeSgNode unreadable = Optical("sr9");
    // Has a block device like a real drive, so only the unreadable type can keep it out of the
    // list.
    unreadable.type = -1;
    m_calls.nodes[0] = disk;
    m_calls.nodes[1] = Optical("sr1", "2:0:1:3");
    m_calls.nodes[2] = Optical("");  // no CD-ROM driver bound: known by its node
    m_calls.nodes[3] = unreadable;
    // Sorted as text, sg10 would come before sg2, and sorted by block device sr0 would come before
    // sr1. Only numeric node order puts this one last.
    m_calls.nodes[10] = Optical("sr0", "4:0:0:0");
    // Near misses of sgN: no number, a letter in its place, a letter after it, or another prefix.
    // None may turn into a device.
    m_calls.strangers = {"sgx", "sg", "bsg", "sg1a", "version"};
    CSgTransport transport(m_calls);

    ASSERT_EQ(transport.GetDeviceCount(), 3);
    const char* const names[] = {"/dev/sr1", "/dev/sg2", "/dev/sr0"};
    const char* const nodes[] = {"/dev/sg1", "/dev/sg2", "/dev/sg10"};
    // The LUN is the last field of H:C:T:L, so 2:0:1:3 gives 3.
    const int luns[] = {3, 0, 0};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(transport.SelectDevice(static_cast<uint32_t>(i)));
        EXPECT_STREQ(transport.GetDeviceName(), names[i]) << i;
        EXPECT_STREQ(transport.GetNodeName(), nodes[i]) << i;
        EXPECT_EQ(transport.GetLun(), luns[i]) << i;
    }
    // Only generic nodes are ever opened, for reading and writing and
    // without waiting for a medium; the block devices never.
    for (const auto& open : m_calls.opens) {
        // Seven characters are enough to tell the two kinds apart: /dev/sr1 differs from /dev/sg
        // in the seventh.
        EXPECT_EQ(open.first.compare(0, 7, "/dev/sg"), 0) << open.first;
        // The mask leaves other flags, such as close-on-exec, out of the comparison.
        EXPECT_EQ(open.second & (O_ACCMODE | O_NONBLOCK), O_RDWR | O_NONBLOCK) << open.first;
    }
    // Three selections leave one descriptor: selecting a device closes the node of the one before.
    EXPECT_EQ(m_calls.OpenCount(), 1);
}

TEST_F(SgTransportTest, AFailedOpenKeepsItsErrnoForTheFrontEnd)
{
    FakeSgNode locked = Optical("sr1");
    locked.canOpen = false;
    m_calls.nodes[0] = Optical("sr0");
    m_calls.nodes[1] = locked;
    CSgTransport transport(m_calls);
    EXPECT_EQ(transport.GetOpenError(), 0);
    // The same device is selected three times with a different errno each time, so a failed open
    // must be tried anew and its latest error reported.
    for (const int error : {EACCES, EBUSY, ENOENT}) {
        // The map holds a copy of the node, so the change is made there; changing the local
        // variable would not reach the fake.
        m_calls.nodes[1].openErrno = error;
        EXPECT_FALSE(transport.SelectDevice(1));
        EXPECT_EQ(transport.GetOpenError(), error);
        // A failed selection still moves to the device asked for, so a front end can name the
        // drive that would not open, while no descriptor is kept.
        EXPECT_STREQ(transport.GetDeviceName(), "/dev/sr1") << "stays current";
        EXPECT_EQ(transport.m_fd, -1);
    }
    EXPECT_TRUE(transport.SelectDevice(0));
    EXPECT_EQ(transport.GetOpenError(), 0);
}

TEST_F(SgTransportTest, FillsTheRequestAsTheGenericDriverTakesIt)
{
    CSgTransport& t = OneDrive();
    uint8_t answer[96];
    uint8_t block[128] = {};
    struct Case {
        uint8_t direction;
        const uint8_t* packet;
        int packetLength;
        void* buffer;
        uint32_t length;
        int dxferDirection;
        int seconds;
    };
    // The INQUIRY case asks for 36 bytes in its packet but hands over a 96-byte buffer: the
    // transfer length must follow the buffer, not the packet. The last case passes a buffer with
    // direction 0, and both its pointer and its length must be dropped.
    const Case cases[] = {
        {0, kTestUnitReady, 6, nullptr, 0, SG_DXFER_NONE, 10},
        {1, kInquiry, 6, answer, sizeof answer, SG_DXFER_FROM_DEV, 90},
        {2, kWriteBuffer, 12, block, sizeof block, SG_DXFER_TO_DEV, 1},
        {0, kWriteBuffer, 12, block, sizeof block, SG_DXFER_NONE, 0},  // no data phase: no data
    };
    for (const Case& c : cases) {
        t.SetTimeout(c.seconds);
        ASSERT_TRUE(t.ExecutePacket(c.direction, c.packet, c.packetLength, c.buffer, c.length));
        const FakeSgRequest& sent = m_calls.requests.back();
        const sg_io_hdr_t& h = sent.header;
        // Direction 0 overrides whatever length the case passes, so the last case expects 0 and
        // not 128.
        const uint32_t length = c.direction == 0 ? 0 : c.length;
        EXPECT_EQ(sent.node, "/dev/sg0");
        EXPECT_EQ(h.interface_id, 'S');
        EXPECT_EQ(h.dxfer_direction, c.dxferDirection);
        EXPECT_EQ(h.cmd_len, c.packetLength);
        EXPECT_EQ(sent.cdb, std::vector<uint8_t>(c.packet, c.packet + c.packetLength));
        EXPECT_EQ(h.dxfer_len, length);
        EXPECT_EQ(h.dxferp, length != 0 ? c.buffer : nullptr) << "the caller's buffer, no copy";
        EXPECT_EQ(h.timeout, static_cast<unsigned>(c.seconds) * 1000u) << "milliseconds";
        EXPECT_EQ(h.mx_sb_len, CSgTransport::kSenseBufferLength);
        EXPECT_NE(h.sbp, nullptr);
        EXPECT_EQ(h.flags, 0u) << "through the driver's own buffer";
        EXPECT_EQ(h.iovec_count, 0);
    }
    // Multiplied as an unsigned number, -5 seconds would become 4294962296 milliseconds; a
    // negative timeout has to go out as 0.
    t.SetTimeout(-5);
    ASSERT_TRUE(t.ExecutePacket(0, kTestUnitReady, 6, nullptr, 0));
    EXPECT_EQ(m_calls.requests.back().header.timeout, 0u);
    // 2147483647 seconds are 2147483647000 milliseconds, far more than 32 bits hold. Wrapped, the
    // product would be 4294966296, only 999 below the expected maximum, so the exact comparison
    // matters.
    t.SetTimeout(0x7FFFFFFF);
    ASSERT_TRUE(t.ExecutePacket(0, kTestUnitReady, 6, nullptr, 0));
    EXPECT_EQ(m_calls.requests.back().header.timeout, 0xFFFFFFFFu) << "no overflow";
}

TEST_F(SgTransportTest, PacketsTheDriverCannotTakeAreNeverSent)
{
    CSgTransport& t = OneDrive();
    uint8_t answer[36];
    // Starts with a valid INQUIRY code, so the length is the only thing wrong with it.
    const uint8_t longPacket[17] = {0x12};
    struct Case {
        const char* name;
        uint8_t direction;
        const uint8_t* packet;
        int packetLength;
        void* buffer;
        uint32_t length;
    };
    // Each case spoils one argument and leaves the others usable, so a refusal can be traced to
    // that one check.
    const Case cases[] = {
        {"unknown direction", 3, kInquiry, 6, answer, sizeof answer},
        {"17 bytes", 1, longPacket, 17, answer, sizeof answer},
        {"empty packet", 0, kTestUnitReady, 0, nullptr, 0},
        {"no packet", 0, nullptr, 6, nullptr, 0},
        {"data without a buffer", 1, kInquiry, 6, nullptr, 36},
    };
    for (const Case& c : cases) {
        // A command that the drive refuses comes first and leaves a sense record behind. Without
        // it the check for an all-zero record below would pass even if the transport forgot to
        // clear the old one.
        m_calls.answer = [](const std::string&, sg_io_hdr_t& request) {
            WriteSgSense(request, FixedSense(0x06, 0x29, 0x00));
            request.status = 2;
            return 0;
        };
        ASSERT_FALSE(t.ExecutePacket(0, kTestUnitReady, 6, nullptr, 0));
        ASSERT_FALSE(IsAllZero(t.GetCommandError()));
        // Counted after the planted refusal, which is itself a recorded request; an unchanged
        // count then means that the bad packet made no SG_IO call.
        const size_t before = m_calls.requests.size();
        EXPECT_FALSE(t.ExecutePacket(c.direction, c.packet, c.packetLength, c.buffer, c.length)) << c.name;
        EXPECT_EQ(m_calls.requests.size(), before) << c.name;
        EXPECT_TRUE(IsAllZero(t.GetCommandError())) << c.name;
        EXPECT_EQ(t.GetTransferredLength(), 0u) << c.name;
    }
}

TEST_F(SgTransportTest, HostAndDriverFailuresAreRefusalsWithoutSense)
{
    struct Case {
        const char* name;
        uint16_t host;
        uint16_t driver;
        uint8_t status;
        bool withSense;
        BOOL result;
        uint8_t key;
    };
    // A host status other than 0 fails the command whatever else is set, and leftover sense is not
    // taken for the drive's. In the driver status, 0x08 only says that sense is there: alone it
    // leaves the verdict to the drive, while 0x08 | 0x04 = 0x0C still holds an error and fails
    // without a key. With GOOD status and no sense, the 0x08 flag must not spoil a success.
    const Case cases[] = {
        {"DID_NO_CONNECT", 0x01, 0, 0, false, FALSE, 0},
        {"DID_TIME_OUT, sense left over", 0x03, 0x08, 2, true, FALSE, 0},
        {"DID_ERROR", 0x07, 0, 0, false, FALSE, 0},
        {"DRIVER_TIMEOUT", 0, 0x06, 0, false, FALSE, 0},
        {"DRIVER_ERROR with sense", 0, 0x08 | 0x04, 2, true, FALSE, 0},
        {"DRIVER_SENSE alone: the drive's own refusal", 0, 0x08, 2, true, FALSE, 0x05},
        {"DRIVER_SENSE with GOOD and no key", 0, 0x08, 0, false, TRUE, 0},
    };
    CSgTransport& t = OneDrive();
    uint8_t answer[36];
    for (const Case& c : cases) {
        m_calls.answer = [&c](const std::string&, sg_io_hdr_t& request) {
            request.host_status = c.host;
            request.driver_status = c.driver;
            request.status = c.status;
            if (c.withSense)
                WriteSgSense(request, FixedSense(0x05, 0x24, 0x00));
            return 0;
        };
        EXPECT_EQ(t.ExecutePacket(1, kInquiry, 6, answer, sizeof answer), c.result) << c.name;
        EXPECT_EQ(t.GetCommandError().m_senseKey, c.key) << c.name;
        // The whole record is checked and not just the key, since the code 0x24 of ignored sense
        // could otherwise stay in it unseen.
        if (c.key == 0) {
            EXPECT_TRUE(IsAllZero(t.GetCommandError())) << c.name;
        }
        // The answer leaves the residual at 0, so a success counts as all 36 bytes, while a
        // failure must report none.
        EXPECT_EQ(t.GetTransferredLength(), c.result ? sizeof answer : 0u) << c.name;
    }
}

TEST_F(SgTransportTest, ResidualAndSenseAsTheDriverReportsThem)
{
    CSgTransport& t = OneDrive();
    uint8_t answer[36];
    uint8_t block[128] = {};
    struct Case {
        const char* name;
        uint8_t direction;
        uint8_t status;
        int resid;
        uint32_t transferred;
        BOOL result;
    };
    // Moved bytes are length minus residual, kept between 0 and the length: 36 - 8 = 28, while -4
    // gives 36 and 100 gives 0. A refusal with residual 0 counts as nothing moved, not as
    // everything. Short data in is a success, but short data out is a failure even with GOOD
    // status: 128 - 1 = 127 bytes went, and the caller must learn that one is missing.
    const Case cases[] = {
        {"data in, 8 short", 1, 0, 8, 28, TRUE},
        {"data in, a negative residual", 1, 0, -4, 36, TRUE},
        {"data in, residual past the length", 1, 0, 100, 0, TRUE},
        {"data in, CONDITION MET", 1, 4, 6, 30, TRUE},
        // As the kernel reports refusals on the ATAPI and virtio buses: no
        // residual, and the generic driver's buffer copied back whole.
        {"data in refused, no residual", 1, 2, 0, 0, FALSE},
        {"data in BUSY, no residual", 1, 8, 0, 0, FALSE},
        {"data out, 1 short", 2, 0, 1, 127, FALSE},
        {"data out, nothing moved", 2, 0, 128, 0, FALSE},
        {"data out refused, no residual", 2, 2, 0, 0, FALSE},
    };
    for (const Case& c : cases) {
        // Holding the case by reference is fine here because the answer runs inside ExecutePacket,
        // in the same pass. After the loop it is replaced before the next command is sent.
        m_calls.answer = [&c](const std::string&, sg_io_hdr_t& request) {
            // Fills all 36 bytes even when the residual says that fewer arrived, so the transport
            // itself has to clear the rest.
            if (request.dxfer_direction == SG_DXFER_FROM_DEV)
                std::memset(request.dxferp, 0xEE, request.dxfer_len);  // the driver's whole buffer
            request.status = c.status;
            request.resid = c.resid;
            if (c.status == 2)
                WriteSgSense(request, FixedSense(0x05, 0x24, 0x00));
            return 0;
        };
        const BOOL result = c.direction == 1 ? t.ExecutePacket(1, kInquiry, 6, answer, sizeof answer)
                                             : t.ExecutePacket(2, kWriteBuffer, 12, block, sizeof block);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(t.GetTransferredLength(), c.transferred) << c.name;
        if (c.direction == 1) {
            const uint32_t moved = t.GetTransferredLength();
            EXPECT_EQ(std::vector<uint8_t>(answer, answer + moved), std::vector<uint8_t>(moved, 0xEE)) << c.name;
            // With 28 bytes moved the last 8 must be zero, and after a refusal all 36, so that a
            // caller cannot take leftover bytes for an answer.
            EXPECT_EQ(std::vector<uint8_t>(answer + moved, answer + sizeof answer),
                      std::vector<uint8_t>(sizeof answer - moved, 0))
                << c.name << ": nothing past the answer";
        }
    }

    // Descriptor sense with a descriptor, 20 bytes: the record keeps the
    // first 14 and reads the key where that format has it.
    std::vector<uint8_t> descriptor = {0x72, 0x02, 0x3A, 0x01, 0, 0, 0, 12, 0x00, 0x0A, 0x80, 0};
    // Twelve bytes are listed above and the resize adds eight of 0xEE, which makes the record
    // longer than the 14 bytes that are kept.
    descriptor.resize(20, 0xEE);
    m_calls.answer = [&](const std::string&, sg_io_hdr_t& request) {
        request.status = 2;
        request.driver_status = 0x08;
        WriteSgSense(request, descriptor);
        return 0;
    };
    EXPECT_FALSE(t.ExecutePacket(0, kTestUnitReady, 6, nullptr, 0));
    CCdCommandError record = t.GetCommandError();
    // Descriptor sense has key, ASC and ASCQ in bytes 1 to 3. Read by the fixed format's offsets,
    // 2, 12 and 13, these values would come out wrong.
    EXPECT_EQ(record.m_senseKey, 0x02);
    EXPECT_EQ(record.m_asc, 0x3A);
    EXPECT_EQ(record.m_ascq, 0x01);
    EXPECT_EQ(std::vector<uint8_t>(record.m_senseData, record.m_senseData + 14),
              std::vector<uint8_t>(descriptor.begin(), descriptor.begin() + 14));

    // A driver that claims more sense than the buffer holds is read no further.
    m_calls.answer = [&](const std::string&, sg_io_hdr_t& request) {
        request.status = 2;
        WriteSgSense(request, FixedSense(0x02, 0x04, 0x01));
        // Set after WriteSgSense so that the false length is what the transport sees; 255 is the
        // most this one-byte field can claim.
        request.sb_len_wr = 255;
        return 0;
    };
    EXPECT_FALSE(t.ExecutePacket(0, kTestUnitReady, 6, nullptr, 0));
    EXPECT_EQ(t.GetCommandError().m_asc, 0x04);

    // An interrupted call leaves its command under way in the driver: it is
    // never made again (a block would go twice), and fails as a whole.
    int calls = 0;
    m_calls.answer = [&](const std::string&, sg_io_hdr_t& request) {
        ++calls;
        // The status says GOOD, so the return value alone tells that the call failed.
        request.status = 0;
        errno = EINTR;
        return -1;
    };
    EXPECT_FALSE(t.ExecutePacket(2, kWriteBuffer, 12, block, sizeof block));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(IsAllZero(t.GetCommandError()));
    EXPECT_EQ(t.GetTransferredLength(), 0u);
}

TEST_F(SgTransportTest, AdapterLimitsFromTheReservedBufferAndTheQueue)
{
    struct Case {
        const char* name;
        bool reservedAnswers;
        int reserved;
        std::string block;
        std::vector<std::pair<std::string, std::string>> queue;
        BOOL result;
        uint32_t transfer, pages, mask;
    };
    // The transfer limit is the smaller of the reserved size and max_sectors_kb times 1024. The
    // first case compares 32768 with 1310720 and takes 32768, the second compares 1048576 with
    // 65536 and takes 65536. When only one is known it decides alone, as 120 * 1024 = 122880 does.
    // When neither is, the call fails even if segments and alignment can be read. Pages or mask
    // that are not reported come out as 0.
    const Case cases[] = {
        {"QEMU's virtio drive", true, 32768, "sr0",
         {{"max_sectors_kb", "1280"}, {"max_segments", "254"}, {"dma_alignment", "3"}}, TRUE, 32768, 254, 3},
        {"the queue smaller", true, 1 << 20, "sr0", {{"max_sectors_kb", "64"}, {"dma_alignment", "511"}},
         TRUE, 65536, 0, 511},
        {"no reserved size", false, 0, "sr0", {{"max_sectors_kb", "120"}}, TRUE, 122880, 0, 0},
        {"no block device", true, 65536, "", {}, TRUE, 65536, 0, 0},
        {"a queue number that is no number", true, 4096, "sr0",
         {{"max_sectors_kb", "12x"}, {"max_segments", "-1"}}, TRUE, 4096, 0, 0},
        {"nothing reported", false, 0, "sr0", {{"max_segments", "128"}, {"dma_alignment", "3"}}, FALSE, 7, 0,
         0},
        {"a reserved size of 0", true, 0, "sr0", {}, FALSE, 7, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own machine, so no node or queue attribute carries over from the case
        // before.
        CFakeSgCalls calls;
        FakeSgNode node = Optical(c.block);
        node.reservedAnswers = c.reservedAnswers;
        node.reservedSize = c.reserved;
        for (const auto& attribute : c.queue)
            node.queue[attribute.first] = attribute.second;
        calls.nodes[0] = node;
        CSgTransport transport(calls);
        CAdapterLimits limits;
        // A marker: where the call is refused, 7 must still be there, which shows that the
        // caller's limits were left alone.
        limits.m_nMaximumTransferLength = 7;
        EXPECT_FALSE(transport.GetAdapterLimits(limits)) << c.name << ": none open";
        ASSERT_TRUE(transport.SelectDevice(0));
        EXPECT_EQ(transport.GetAdapterLimits(limits), c.result) << c.name;
        EXPECT_EQ(limits.m_nMaximumTransferLength, c.transfer) << c.name;
        EXPECT_EQ(limits.m_nMaximumPhysicalPages, c.pages) << c.name;
        EXPECT_EQ(limits.m_alignmentMask, c.mask) << c.name;
    }
}

TEST_F(SgTransportTest, TheLockRefusesASecondUpdaterOnTheSameDrive)
{
    m_calls.nodes[0] = Optical("sr0");
    m_calls.nodes[1] = Optical("sr1");
    // Two transports over one fake act as two programs on one machine: each has its own
    // descriptor, and both meet the same locks.
    CSgTransport first(m_calls);
    CSgTransport second(m_calls);
    EXPECT_FALSE(first.LockDevice()) << "none open";
    EXPECT_EQ(first.GetLockError(), EBADF);

    ASSERT_TRUE(first.SelectDevice(0));
    ASSERT_TRUE(second.SelectDevice(0));
    EXPECT_TRUE(first.LockDevice());
    EXPECT_EQ(first.GetLockError(), 0);
    EXPECT_FALSE(second.LockDevice());
    EXPECT_EQ(second.GetLockError(), EWOULDBLOCK);
    // Leaves sg0 to the first transport, whose lock there stays in force.
    ASSERT_TRUE(second.SelectDevice(1));
    EXPECT_TRUE(second.LockDevice()) << "another drive";

    // Both are now on sg1, where the second transport holds the lock, so the first is refused in
    // its turn.
    ASSERT_TRUE(first.SelectDevice(1));  // closes sg0, which ends its lock
    EXPECT_FALSE(first.LockDevice());
    // Closes sg1 and returns to sg0, where the second transport was refused before. It gets the
    // lock now only because the first one's descriptor is gone.
    ASSERT_TRUE(second.SelectDevice(0));
    EXPECT_TRUE(second.LockDevice());
}

TEST_F(SgTransportTest, NotificationNeedsNothingButANodeThatOpens)
{
    m_calls.nodes[0] = Optical("sr0");
    {
        // The inner scope ends the transport's life before the last checks, so they see what its
        // destructor did.
        CSgTransport transport(m_calls);
        EXPECT_TRUE(transport.DisableMediaChangeNotification());
        EXPECT_EQ(m_calls.OpenCount(), 0) << "the node opened to see is closed again";
        ASSERT_TRUE(transport.SelectDevice(0));
        // Taken after the selection, so that any further open by the two calls below would show.
        const size_t opens = m_calls.opens.size();
        EXPECT_TRUE(transport.DisableMediaChangeNotification());
        EXPECT_TRUE(transport.DisableMediaChangeNotification());
        EXPECT_EQ(m_calls.opens.size(), opens) << "an open node needs no second look";
        EXPECT_EQ(m_calls.OpenCount(), 1);
        EXPECT_TRUE(transport.RescanDevices());
        EXPECT_EQ(m_calls.OpenCount(), 0) << "a rescan closes the node";
        // Opens the node once more after the rescan, so that the destructor has a descriptor to
        // close.
        ASSERT_TRUE(transport.SelectDevice(0));
    }
    EXPECT_EQ(m_calls.OpenCount(), 0) << "the transport closes its node";
    EXPECT_EQ(m_calls.badCloses, 0);
}

}  // namespace
