#include "device/win/SptiTransport.h"

#include <winioctl.h>
#include <ntddscsi.h>

#include <cstddef>
#include <cstdint>

#include "device/CommandOutcome.h"

namespace {

// The request goes to the driver as the 32-bit structure: our portable
// layout must be the headers' SCSI_PASS_THROUGH_DIRECT at its start, and the
// buffer address must fit its 32-bit DataBuffer field.
static_assert(sizeof(void*) == 4, "the pass-through request of the 32-bit layout");
static_assert(sizeof(SCSI_PASS_THROUGH_DIRECT) == PassThroughRequest::kHeaderLength,
              "SCSI_PASS_THROUGH_DIRECT is the request's header");
#define ZVP_SAME_OFFSET(field) \
    (offsetof(SCSI_PASS_THROUGH_DIRECT, field) == offsetof(PassThroughRequest, field))
static_assert(ZVP_SAME_OFFSET(Length) && ZVP_SAME_OFFSET(ScsiStatus) && ZVP_SAME_OFFSET(PathId) &&
                  ZVP_SAME_OFFSET(TargetId) && ZVP_SAME_OFFSET(Lun) && ZVP_SAME_OFFSET(CdbLength) &&
                  ZVP_SAME_OFFSET(SenseInfoLength) && ZVP_SAME_OFFSET(DataIn) &&
                  ZVP_SAME_OFFSET(DataTransferLength) && ZVP_SAME_OFFSET(TimeOutValue) &&
                  ZVP_SAME_OFFSET(DataBuffer) && ZVP_SAME_OFFSET(SenseInfoOffset) &&
                  ZVP_SAME_OFFSET(Cdb),
              "the headers' fields lie where the request has them");
#undef ZVP_SAME_OFFSET
static_assert(sizeof(SCSI_ADDRESS) == 8, "the address query's answer");
// The capability query's answer: five 32-bit numbers, then three flags.
static_assert(sizeof(IO_SCSI_CAPABILITIES) == 24 && offsetof(IO_SCSI_CAPABILITIES, Length) == 0 &&
                  offsetof(IO_SCSI_CAPABILITIES, MaximumTransferLength) == 4 &&
                  offsetof(IO_SCSI_CAPABILITIES, MaximumPhysicalPages) == 8 &&
                  offsetof(IO_SCSI_CAPABILITIES, SupportedAsynchronousEvents) == 12 &&
                  offsetof(IO_SCSI_CAPABILITIES, AlignmentMask) == 16 &&
                  offsetof(IO_SCSI_CAPABILITIES, TaggedQueuing) == 20,
              "IO_SCSI_CAPABILITIES");
// The answer must reach the end of AlignmentMask for the three limits to count.
constexpr DWORD kCapabilitiesNeeded = offsetof(IO_SCSI_CAPABILITIES, AlignmentMask) + sizeof(ULONG);
static_assert(IOCTL_SCSI_PASS_THROUGH_DIRECT == 0x0004D014 &&
                  IOCTL_SCSI_GET_ADDRESS == 0x00041018 && IOCTL_STORAGE_MCN_CONTROL == 0x002D0944 &&
                  IOCTL_SCSI_GET_CAPABILITIES == 0x00041010,
              "the control codes of the driver interface");

constexpr DWORD kCommandAccess = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

}  // namespace

CSptiDevice::CSptiDevice(char letter)
{
    m_strRoot.Format("%c:\\", letter);
    m_strPath.Format("\\\\.\\%c:", letter);
    m_strName.Format("%c:", letter);
}

CSptiTransport::CSptiTransport() : CSptiTransport(GetWin32DeviceCalls())
{
}

CSptiTransport::CSptiTransport(CDeviceCalls& calls)
    : m_hDevice(INVALID_HANDLE_VALUE),
      m_bReady(FALSE),
      m_pCurrent(nullptr),
      m_nTimeout(10),
      m_nTransferred(0),
      m_pCalls(&calls)
{
    InitializeCriticalSection(&m_lock);
    RescanDevices();
}

CSptiTransport::~CSptiTransport()
{
    CloseDevice();
    DeleteCriticalSection(&m_lock);
}

int CSptiTransport::GetDeviceCount()
{
    return static_cast<int>(m_devices.size());
}

uint8_t CSptiTransport::GetLun()
{
    return m_pCurrent != nullptr ? m_pCurrent->m_lun : 0;
}

CCdCommandError CSptiTransport::GetCommandError()
{
    return m_lastError;
}

BOOL CSptiTransport::SelectDevice(uint32_t index)
{
    if (index >= m_devices.size())
        return FALSE;
    CloseDevice();
    m_pCurrent = &m_devices[index];
    return OpenDevice(m_pCurrent->m_strPath) ? TRUE : FALSE;
}

BOOL CSptiTransport::ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength,
                                   void* buffer, uint32_t length)
{
    m_nTransferred = 0;
    if (!m_bReady || m_pCurrent == nullptr)
        return FALSE;

    PassThroughRequest request;
    const uint32_t bufferAddress = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(buffer));
    BOOL sent = FALSE;
    if (FillPassThroughRequest(request, direction, packet, packetLength, bufferAddress, length,
                               m_nTimeout, m_pCurrent->GetAddress())) {
        DWORD returned = 0;
        EnterCriticalSection(&m_lock);
        sent = m_pCalls->DeviceIoControl(m_hDevice, IOCTL_SCSI_PASS_THROUGH_DIRECT, &request,
                                         sizeof request, &request, sizeof request, &returned,
                                         nullptr);
        LeaveCriticalSection(&m_lock);
    }
    // The sense buffer was zeroed, so a request that failed as a whole (or
    // was never sent) leaves an all-zero record. A completed command is
    // judged by its status, its sense data and the DataTransferLength the
    // driver wrote back: the bytes that really moved.
    DataPhase phase;
    phase.direction = direction;
    phase.asked = length;
    phase.moved = sent ? request.DataTransferLength : 0;
    const BOOL succeeded = JudgeCommandOutcome(request.ScsiStatus, request.SenseBuffer,
                                               PassThroughRequest::kSenseInfoLength, phase, m_lastError);
    m_nTransferred = phase.Transferred();
    return sent && succeeded ? TRUE : FALSE;
}

void CSptiTransport::SetTimeout(int seconds)
{
    m_nTimeout = seconds;
}

BOOL CSptiTransport::RescanDevices()
{
    CloseDevice();
    m_devices.clear();
    m_pCurrent = nullptr;
    // A: and B: are floppy letters, never looked at.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        CSptiDevice device(letter);
        const UINT type = m_pCalls->GetDriveTypeA(device.m_strRoot);
        if (type != DRIVE_REMOVABLE && type != DRIVE_CDROM)
            continue;
        ProbeAddress(device);
        m_devices.push_back(device);  // listed also when it did not open
    }
    m_bReady = m_devices.empty() ? FALSE : TRUE;
    if (m_bReady)
        m_pCurrent = &m_devices.front();
    return m_bReady;
}

BOOL CSptiTransport::DisableMediaChangeNotification()
{
    if (m_pCurrent == nullptr)
        return FALSE;
    const HANDLE notification =
        m_pCalls->CreateFileA(m_pCurrent->m_strPath, FILE_READ_ATTRIBUTES, kShareReadWrite,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (notification == INVALID_HANDLE_VALUE)
        return FALSE;
    // PREVENT_MEDIA_REMOVAL's flag in the first byte of a 4-byte value. A
    // handle whose request took is deliberately never closed: the
    // notification comes back when it is. One whose request failed keeps
    // nothing off and is closed again, or every retry would leak one.
    DWORD preventMediaRemoval = 1;
    DWORD returned = 0;
    const BOOL disabled =
        m_pCalls->DeviceIoControl(notification, IOCTL_STORAGE_MCN_CONTROL, &preventMediaRemoval,
                                  sizeof preventMediaRemoval, nullptr, 0, &returned, nullptr);
    if (!disabled)
        m_pCalls->CloseHandle(notification);
    return disabled;
}

CString CSptiTransport::GetDeviceName()
{
    return m_pCurrent != nullptr ? m_pCurrent->m_strName : CString();
}

uint32_t CSptiTransport::GetTransferredLength()
{
    return m_nTransferred;
}

BOOL CSptiTransport::GetAdapterLimits(CAdapterLimits& limits)
{
    if (m_hDevice == INVALID_HANDLE_VALUE)
        return FALSE;
    IO_SCSI_CAPABILITIES capabilities = {};
    DWORD returned = 0;
    if (!m_pCalls->DeviceIoControl(m_hDevice, IOCTL_SCSI_GET_CAPABILITIES, nullptr, 0,
                                   &capabilities, sizeof capabilities, &returned, nullptr) ||
        returned < kCapabilitiesNeeded)
        return FALSE;
    limits.m_nMaximumTransferLength = capabilities.MaximumTransferLength;
    limits.m_nMaximumPhysicalPages = capabilities.MaximumPhysicalPages;
    limits.m_alignmentMask = capabilities.AlignmentMask;
    return TRUE;
}

void CSptiTransport::ProbeAddress(CSptiDevice& device)
{
    if (!OpenDevice(device.m_strPath))
        return;
    SCSI_ADDRESS address = {};
    DWORD returned = 0;
    // On failure the address stays all zero, as for a drive that did not open.
    if (m_pCalls->DeviceIoControl(m_hDevice, IOCTL_SCSI_GET_ADDRESS, nullptr, 0, &address,
                                  sizeof address, &returned, nullptr)) {
        device.m_pathId = address.PathId;
        device.m_targetId = address.TargetId;
        device.m_lun = address.Lun;
    }
    CloseDevice();
}

bool CSptiTransport::OpenDevice(const CString& path)
{
    m_hDevice = m_pCalls->CreateFileA(path, kCommandAccess, kShareReadWrite, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    return m_hDevice != INVALID_HANDLE_VALUE;
}

void CSptiTransport::CloseDevice()
{
    if (m_hDevice == INVALID_HANDLE_VALUE)
        return;
    m_pCalls->CloseHandle(m_hDevice);
    m_hDevice = INVALID_HANDLE_VALUE;
}

CSptiTransport* GetSptiTransport()
{
    static CSptiTransport transport;
    return &transport;
}
