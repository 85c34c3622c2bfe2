// Device calls that answer like a machine's drives, for the pass-through
// transport's tests: drive types per letter, drives that open or not, the
// address query, and a drive that answers pass-through requests as a test
// tells it (data into the caller's buffer, sense data into the sense
// buffer). Every call is recorded, and handles are counted, so that a test
// sees leaks and the exact arguments.
#pragma once

#include <windows.h>
#include <ntddscsi.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device/PassThroughRequest.h"
#include "device/win/DeviceCalls.h"
#include "tests/device/SenseBytes.h"

struct FakeDrive {
    UINT type = DRIVE_CDROM;
    bool canOpen = true;
    bool addressAnswers = true;  // false: the address query fails
    UCHAR portNumber = 1;
    UCHAR pathId = 0;
    UCHAR targetId = 0;
    UCHAR lun = 0;
    BOOL notificationResult = TRUE;  // what IOCTL_STORAGE_MCN_CONTROL returns
    // The adapter's answer to IOCTL_SCSI_GET_CAPABILITIES: the call fails
    // unless capabilitiesAnswer, and reports capabilitiesReturned bytes
    // written (no more than the caller's output size). Once it answers, a
    // pass-through request whose data the capabilities cannot carry in one
    // go (a buffer that misses AlignmentMask, a length past
    // MaximumTransferLength or past what MaximumPhysicalPages allow) fails
    // as a whole with ERROR_INVALID_PARAMETER and never reaches the drive.
    bool capabilitiesAnswer = false;
    IO_SCSI_CAPABILITIES capabilities = {};
    DWORD capabilitiesReturned = sizeof(IO_SCSI_CAPABILITIES);
    // false: the capabilities are reported but not enforced, as Wine
    // reports fixed ones and carries whatever SG_IO carries.
    bool capabilitiesEnforced = true;
};

// Capabilities with those three limits.
IO_SCSI_CAPABILITIES FakeCapabilities(ULONG maximumTransferLength, ULONG maximumPhysicalPages,
                                      ULONG alignmentMask);

struct FakeOpen {
    std::string path;
    DWORD access = 0;
    DWORD share = 0;
    bool security = false;  // security attributes given
    DWORD creation = 0;
    DWORD flags = 0;
    bool templateFile = false;
    HANDLE handle = INVALID_HANDLE_VALUE;
};

struct FakeControl {
    std::string path;  // of the handle; "?" for one that is not open
    DWORD code = 0;
    std::vector<uint8_t> input;  // inputSize bytes as they arrived
    const void* inputPointer = nullptr;
    DWORD inputSize = 0;
    const void* outputPointer = nullptr;
    DWORD outputSize = 0;
    bool bytesReturned = false;  // a count was asked for
    bool overlapped = false;
    bool reachedDrive = false;   // a pass-through request the drive answered
};

// A drive's answer to one pass-through request: it may write data to the
// request's buffer and sense data with WriteSense; the result is the call's.
using FakeAnswer = std::function<BOOL(const std::string& path, PassThroughRequest& request)>;

// Writes sense bytes where the request asks for them, no more than it allows.
void WriteSense(PassThroughRequest& request, const std::vector<uint8_t>& sense);

class CFakeDeviceCalls : public CDeviceCalls {
public:
    // Letters not here are DRIVE_NO_ROOT_DIR.
    std::map<char, FakeDrive> drives;
    // Completes every command without sense data unless a test says otherwise.
    FakeAnswer answer = [](const std::string&, PassThroughRequest&) { return TRUE; };

    // What happened, in order: "open E:", "open-attributes E:", "address E:",
    // "pass E:", "notify E:", "capabilities E:", "close E:" (the letter of
    // the handle's path; "?" for a handle that is not open).
    std::vector<std::string> events;
    std::vector<std::string> typeQueries;     // root paths, in order
    std::vector<FakeOpen> opens;              // successful and failed
    std::vector<FakeControl> controls;
    std::vector<PassThroughRequest> requests; // each as it reached the driver
    int badCloses = 0;                        // closes of handles not open

    int OpenHandleCount() const { return static_cast<int>(m_open.size()); }
    bool IsOpen(HANDLE handle) const { return m_open.count(handle) != 0; }
    std::string PathOf(HANDLE handle) const;

    UINT GetDriveTypeA(LPCSTR rootPath) override;
    HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode,
                       LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
                       HANDLE templateFile) override;
    BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID input, DWORD inputSize, LPVOID output,
                         DWORD outputSize, LPDWORD bytesReturned,
                         LPOVERLAPPED overlapped) override;
    BOOL CloseHandle(HANDLE handle) override;

private:
    const FakeDrive* DriveOfPath(const std::string& path) const;
    static std::string Letter(const std::string& path);

    std::map<HANDLE, std::string> m_open;  // open handles and their paths
    uintptr_t m_nextHandle = 0x100;
};
