#include "device/linux/SgTransport.h"

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "device/CommandOutcome.h"

namespace {

constexpr int kNodeFlags = O_RDWR | O_NONBLOCK;
constexpr int kLongestPacket = 16;
constexpr char kOpticalType[] = "5";  // peripheral device type of an MMC drive

// driver_status: its low three bits are the driver's own failures
// (DRIVER_BUSY ... DRIVER_HARD, DRIVER_TIMEOUT among them); DRIVER_SENSE
// (0x08) only says that sense data came back.
constexpr unsigned kDriverFailureMask = 0x07;

// The number of a generic node's name ("sg12" gives 12); -1 for any other name.
long NodeNumber(const std::string& name)
{
    if (name.size() < 3 || name.compare(0, 2, "sg") != 0 || name.size() > 11)
        return -1;
    long number = 0;
    for (size_t i = 2; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

std::string Trimmed(const std::string& text)
{
    const size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// A whole unsigned decimal number, as sysfs writes them.
bool ParseNumber(const std::string& text, uint64_t& value)
{
    const std::string digits = Trimmed(text);
    if (digits.empty() || digits.size() > 19)
        return false;
    uint64_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    value = number;
    return true;
}

// The LUN of a SCSI address "H:C:T:L": the number after the last colon.
uint8_t LunOfAddress(const std::string& address)
{
    const size_t colon = address.rfind(':');
    uint64_t lun = 0;
    if (colon == std::string::npos || !ParseNumber(address.substr(colon + 1), lun) || lun > 0xFF)
        return 0;
    return static_cast<uint8_t>(lun);
}

uint32_t Clamped(uint64_t value)
{
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

}  // namespace

CSgTransport::CSgTransport() : CSgTransport(GetSystemSgCalls())
{
}

CSgTransport::CSgTransport(CSgCalls& calls) : m_pCalls(&calls)
{
    RescanDevices();
}

CSgTransport::~CSgTransport()
{
    CloseNode();
}

int CSgTransport::GetDeviceCount()
{
    return static_cast<int>(m_devices.size());
}

uint8_t CSgTransport::GetLun()
{
    return m_pCurrent != nullptr ? m_pCurrent->m_lun : 0;
}

CCdCommandError CSgTransport::GetCommandError()
{
    return m_lastError;
}

BOOL CSgTransport::SelectDevice(uint32_t index)
{
    if (index >= m_devices.size())
        return FALSE;
    CloseNode();
    m_pCurrent = &m_devices[index];
    return OpenNode(m_pCurrent->m_strNode) ? TRUE : FALSE;
}

BOOL CSgTransport::ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength,
                                 void* buffer, uint32_t length)
{
    m_nTransferred = 0;
    if (!m_bReady || m_pCurrent == nullptr)
        return FALSE;

    sg_io_hdr_t request;
    std::memset(&request, 0, sizeof request);
    uint8_t cdb[kLongestPacket] = {};
    uint8_t sense[kSenseBufferLength] = {};
    request.interface_id = 'S';
    switch (direction) {
    case kDataNone:
        request.dxfer_direction = SG_DXFER_NONE;
        length = 0;
        break;
    case kDataIn:
        request.dxfer_direction = SG_DXFER_FROM_DEV;
        break;
    case kDataOut:
        request.dxfer_direction = SG_DXFER_TO_DEV;
        break;
    default:
        request.dxfer_direction = 0;  // none the driver knows: never sent
        break;
    }
    const bool sendable = m_fd >= 0 && request.dxfer_direction != 0 && packet != nullptr &&
                          packetLength > 0 && packetLength <= kLongestPacket &&
                          (length == 0 || buffer != nullptr) && length <= INT_MAX;
    bool sent = false;
    if (sendable) {
        std::memcpy(cdb, packet, static_cast<size_t>(packetLength));
        request.cmd_len = static_cast<unsigned char>(packetLength);
        request.cmdp = cdb;
        request.mx_sb_len = sizeof sense;
        request.sbp = sense;
        request.dxfer_len = length;
        request.dxferp = length != 0 ? buffer : nullptr;
        request.timeout = m_nTimeout <= 0 ? 0u
                          : static_cast<unsigned>(m_nTimeout) > UINT_MAX / 1000u
                              ? UINT_MAX
                              : static_cast<unsigned>(m_nTimeout) * 1000u;
        // Never made again after EINTR: the generic driver leaves an
        // interrupted command running, so a second call would send it twice
        // (a firmware block among them). A front end blocks signals instead.
        sent = m_pCalls->Ioctl(m_fd, SG_IO, &request) >= 0;
    }
    // A command that the adapter or the driver could not carry to its end
    // says nothing about the drive: nothing counts as moved and the record
    // is all zero, as for a request that failed as a whole.
    const bool completed = sent && request.host_status == 0 &&
                           (request.driver_status & kDriverFailureMask) == 0;
    // The residual counts only for a command the drive ended with GOOD or
    // CONDITION MET. After a refusal the kernel reports none on the ATAPI
    // and virtio buses, so a refused 16-byte GET CONFIGURATION seemed to
    // move 16 bytes (which were the previous command's answer, left in the
    // generic driver's buffer) and a refused WRITE BUFFER all of its block.
    const bool ended = completed && (request.status == scsi_status::kGood ||
                                     request.status == scsi_status::kConditionMet);
    DataPhase phase;
    phase.direction = direction;
    phase.asked = length;
    if (ended) {
        const uint32_t resid = request.resid <= 0 ? 0u : static_cast<uint32_t>(request.resid);
        phase.moved = resid < length ? length - resid : 0;
    }
    const size_t senseLength = completed ? std::min<size_t>(request.sb_len_wr, sizeof sense) : 0;
    const BOOL succeeded = JudgeCommandOutcome(completed ? request.status : 0, sense, senseLength,
                                               phase, m_lastError);
    m_nTransferred = phase.Transferred();
    // The driver copies its whole buffer back, not only what arrived: what
    // lies past the answer is cleared again, so that it reads as zero.
    if (sent && direction == kDataIn && m_nTransferred < length)
        std::memset(static_cast<uint8_t*>(buffer) + m_nTransferred, 0, length - m_nTransferred);
    return completed && succeeded ? TRUE : FALSE;
}

void CSgTransport::SetTimeout(int seconds)
{
    m_nTimeout = seconds;
}

BOOL CSgTransport::RescanDevices()
{
    CloseNode();
    m_devices.clear();
    m_pCurrent = nullptr;
    // The generic nodes in the order of their numbers, so that sg10 comes
    // after sg9 and the list keeps its order from one scan to the next.
    std::vector<std::pair<long, std::string>> nodes;
    for (const std::string& name : m_pCalls->ListFolder(kClassFolder)) {
        const long number = NodeNumber(name);
        if (number >= 0)
            nodes.emplace_back(number, name);
    }
    std::sort(nodes.begin(), nodes.end());
    for (const auto& node : nodes) {
        CSgDevice device;
        if (DescribeNode(node.second, device))
            m_devices.push_back(device);
    }
    m_bReady = m_devices.empty() ? FALSE : TRUE;
    if (m_bReady)
        m_pCurrent = &m_devices.front();
    return m_bReady;
}

BOOL CSgTransport::DisableMediaChangeNotification()
{
    if (m_pCurrent == nullptr)
        return FALSE;
    if (m_fd >= 0)
        return TRUE;
    const int fd = m_pCalls->Open(m_pCurrent->m_strNode, kNodeFlags);
    if (fd < 0)
        return FALSE;
    m_pCalls->Close(fd);
    return TRUE;
}

CString CSgTransport::GetDeviceName()
{
    return m_pCurrent != nullptr ? m_pCurrent->m_strName : CString();
}

uint32_t CSgTransport::GetTransferredLength()
{
    return m_nTransferred;
}

BOOL CSgTransport::GetAdapterLimits(CAdapterLimits& limits)
{
    if (m_fd < 0 || m_pCurrent == nullptr)
        return FALSE;
    uint64_t largest = 0;
    int reserved = 0;
    if (m_pCalls->Ioctl(m_fd, SG_GET_RESERVED_SIZE, &reserved) >= 0 && reserved > 0)
        largest = static_cast<uint64_t>(reserved);
    uint64_t kilobytes = 0;
    if (ReadQueueNumber("max_sectors_kb", kilobytes) && kilobytes != 0) {
        const uint64_t bytes = std::min<uint64_t>(kilobytes, UINT32_MAX) * 1024u;
        largest = largest == 0 ? bytes : std::min(largest, bytes);
    }
    if (largest == 0)
        return FALSE;
    uint64_t segments = 0;
    uint64_t alignment = 0;
    ReadQueueNumber("max_segments", segments);
    ReadQueueNumber("dma_alignment", alignment);
    limits.m_nMaximumTransferLength = Clamped(largest);
    limits.m_nMaximumPhysicalPages = Clamped(segments);
    limits.m_alignmentMask = Clamped(alignment);
    return TRUE;
}

CString CSgTransport::GetNodeName()
{
    return m_pCurrent != nullptr ? m_pCurrent->m_strNode : CString();
}

BOOL CSgTransport::LockDevice()
{
    if (m_fd < 0) {
        m_nLockError = EBADF;
        return FALSE;
    }
    int result;
    do {
        result = m_pCalls->Flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result < 0 && errno == EINTR);
    m_nLockError = result < 0 ? errno : 0;
    return result < 0 ? FALSE : TRUE;
}

bool CSgTransport::DescribeNode(const std::string& node, CSgDevice& device)
{
    const std::string scsiDevice = std::string(kClassFolder) + "/" + node + "/device";
    std::string type;
    if (!m_pCalls->ReadAttribute(scsiDevice + "/type", type) || Trimmed(type) != kOpticalType)
        return false;
    device.m_strNode = CString(("/dev/" + node).c_str());
    // The block device its driver made, if any: the name users know.
    std::vector<std::string> blocks = m_pCalls->ListFolder(scsiDevice + "/block");
    std::sort(blocks.begin(), blocks.end());
    if (blocks.empty()) {
        device.m_strName = device.m_strNode;
    } else {
        device.m_strName = CString(("/dev/" + blocks.front()).c_str());
        device.m_queue = scsiDevice + "/block/" + blocks.front() + "/queue";
    }
    const std::vector<std::string> addresses = m_pCalls->ListFolder(scsiDevice + "/scsi_device");
    if (addresses.size() == 1)
        device.m_lun = LunOfAddress(addresses.front());
    return true;
}

bool CSgTransport::OpenNode(const CString& node)
{
    m_fd = m_pCalls->Open(node, kNodeFlags);
    m_nOpenError = m_fd < 0 ? errno : 0;
    return m_fd >= 0;
}

void CSgTransport::CloseNode()
{
    if (m_fd < 0)
        return;
    m_pCalls->Close(m_fd);  // also ends the lock
    m_fd = -1;
}

bool CSgTransport::ReadQueueNumber(const char* attribute, uint64_t& value)
{
    std::string text;
    return !m_pCurrent->m_queue.empty() &&
           m_pCalls->ReadAttribute(m_pCurrent->m_queue + "/" + attribute, text) && ParseNumber(text, value);
}

CSgTransport* GetSgTransport()
{
    static CSgTransport transport;
    return &transport;
}
