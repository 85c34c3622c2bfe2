/*
 * Plays the driver's side of the Windows device calls from the drives map. CreateFileA hands out a
 * handle value and keeps its path in m_open; DeviceIoControl and CloseHandle go back from the
 * handle to that path, and DriveOfPath goes on from the path to the letter and the drive. Drives
 * are looked up anew at each call, so a test that edits the map between calls changes the answers
 * even for handles already open. Failed calls are recorded as well as successful ones.
 */
#include "tests/device/win/FakeDeviceCalls.h"

#include <winioctl.h>

#include <algorithm>
#include <cstring>

#include "device/AdapterLimits.h"

// SenseInfoOffset counts from the start of the request itself, so the sense bytes land inside the
// same structure. An offset at or past its end writes nothing.
void WriteSense(PassThroughRequest& request, const std::vector<uint8_t>& sense)
{
    const size_t offset = request.SenseInfoOffset;
    if (offset >= sizeof request)
        return;
    // Three limits apply: the length the request allows, the bytes left in the structure and the
    // sense bytes given. With 18 sense bytes, SenseInfoLength 10 and room to spare, 10 are copied.
    const size_t room = std::min<size_t>(request.SenseInfoLength, sizeof request - offset);
    const size_t count = std::min(room, sense.size());
    std::memcpy(reinterpret_cast<uint8_t*>(&request) + offset, sense.data(), count);
}

IO_SCSI_CAPABILITIES FakeCapabilities(ULONG maximumTransferLength, ULONG maximumPhysicalPages,
                                      ULONG alignmentMask)
{
    IO_SCSI_CAPABILITIES capabilities = {};
    capabilities.Length = sizeof capabilities;
    capabilities.MaximumTransferLength = maximumTransferLength;
    capabilities.MaximumPhysicalPages = maximumPhysicalPages;
    capabilities.AlignmentMask = alignmentMask;
    return capabilities;
}

// The prefix is four characters and the letter with its colon two, hence the size of 6. Other text
// comes back whole, which keeps the "?" of an unknown handle readable in events.
std::string CFakeDeviceCalls::Letter(const std::string& path)
{
    // \\.\E: gives E:
    return path.size() == 6 && path.compare(0, 4, "\\\\.\\") == 0 ? path.substr(4) : path;
}

// The result points into drives and holds only until that entry is erased. The key is compared as
// it stands, so "e:" does not find 'E'.
const FakeDrive* CFakeDeviceCalls::DriveOfPath(const std::string& path) const
{
    const std::string letter = Letter(path);
    if (letter.size() != 2 || letter[1] != ':')
        return nullptr;
    const auto it = drives.find(letter[0]);
    return it != drives.end() ? &it->second : nullptr;
}

std::string CFakeDeviceCalls::PathOf(HANDLE handle) const
{
    const auto it = m_open.find(handle);
    return it != m_open.end() ? it->second : "?";
}

UINT CFakeDeviceCalls::GetDriveTypeA(LPCSTR rootPath)
{
    typeQueries.push_back(rootPath);
    const std::string root = rootPath;
    // Only the form "E:\" with its trailing backslash matches; "E:" alone gets DRIVE_NO_ROOT_DIR.
    if (root.size() == 3 && root[1] == ':' && root[2] == '\\') {
        const auto it = drives.find(root[0]);
        if (it != drives.end())
            return it->second.type;
    }
    return DRIVE_NO_ROOT_DIR;
}

HANDLE CFakeDeviceCalls::CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode,
                                     LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
                                     HANDLE templateFile)
{
    FakeOpen open;
    open.path = fileName;
    open.access = access;
    open.share = shareMode;
    open.security = security != nullptr;
    open.creation = creation;
    open.flags = flags;
    open.templateFile = templateFile != nullptr;
    events.push_back((access == FILE_READ_ATTRIBUTES ? "open-attributes " : "open ") +
                     Letter(open.path));

    const FakeDrive* drive = DriveOfPath(open.path);
    if (drive != nullptr && drive->canOpen && creation == OPEN_EXISTING) {
        // Values run 0x100, 0x104, 0x108 and are not reused after a close, so a second close of
        // the same handle shows up in badCloses.
        open.handle = reinterpret_cast<HANDLE>(m_nextHandle);
        m_nextHandle += 4;
        m_open[open.handle] = open.path;
    }
    // Recorded after the decision, so the entry carries the handle given out, or
    // INVALID_HANDLE_VALUE for a refused open.
    opens.push_back(open);
    if (open.handle == INVALID_HANDLE_VALUE)
        SetLastError(ERROR_FILE_NOT_FOUND);
    return open.handle;
}

BOOL CFakeDeviceCalls::DeviceIoControl(HANDLE device, DWORD code, LPVOID input, DWORD inputSize,
                                       LPVOID output, DWORD outputSize, LPDWORD bytesReturned,
                                       LPOVERLAPPED overlapped)
{
    FakeControl control;
    control.path = PathOf(device);
    control.code = code;
    // A copy, because a pass-through answer writes sense bytes into the same buffer the caller
    // sent.
    if (input != nullptr)
        control.input.assign(static_cast<const uint8_t*>(input),
                             static_cast<const uint8_t*>(input) + inputSize);
    control.inputPointer = input;
    control.inputSize = inputSize;
    control.outputPointer = output;
    control.outputSize = outputSize;
    control.bytesReturned = bytesReturned != nullptr;
    control.overlapped = overlapped != nullptr;
    controls.push_back(control);

    const char* kind = code == IOCTL_SCSI_PASS_THROUGH_DIRECT ? "pass "
                       : code == IOCTL_SCSI_GET_ADDRESS       ? "address "
                       : code == IOCTL_STORAGE_MCN_CONTROL    ? "notify "
                       : code == IOCTL_SCSI_GET_CAPABILITIES  ? "capabilities "
                                                              : "control ";
    events.push_back(kind + Letter(control.path));
    // Calls that fail report 0 bytes; so does a pass-through request that succeeds, as only the
    // two queries set a count.
    if (bytesReturned != nullptr)
        *bytesReturned = 0;

    const FakeDrive* drive = DriveOfPath(control.path);
    // An open handle whose drive was erased from the map fails here just like a handle that was
    // never opened.
    if (!IsOpen(device) || drive == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    switch (code) {
    case IOCTL_SCSI_GET_ADDRESS: {
        if (!drive->addressAnswers || output == nullptr || outputSize < sizeof(SCSI_ADDRESS)) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return FALSE;
        }
        SCSI_ADDRESS address = {sizeof(SCSI_ADDRESS), drive->portNumber, drive->pathId,
                                drive->targetId, drive->lun};
        std::memcpy(output, &address, sizeof address);
        if (bytesReturned != nullptr)
            *bytesReturned = sizeof address;
        return TRUE;
    }
    case IOCTL_SCSI_PASS_THROUGH_DIRECT: {
        // Input and output must be one buffer, since the answer's sense data goes back in the
        // request that came in.
        if (input == nullptr || inputSize < sizeof(PassThroughRequest) || output != input) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        PassThroughRequest& request = *static_cast<PassThroughRequest*>(input);
        // Copied before the answer runs, so it shows the request without sense data. A request
        // that the limits refuse below is listed too, but its control keeps reachedDrive false.
        requests.push_back(request);
        if (drive->capabilitiesAnswer && drive->capabilitiesEnforced && request.DataTransferLength != 0) {
            CAdapterLimits limits;
            limits.m_nMaximumTransferLength = drive->capabilities.MaximumTransferLength;
            limits.m_nMaximumPhysicalPages = drive->capabilities.MaximumPhysicalPages;
            limits.m_alignmentMask = drive->capabilities.AlignmentMask;
            if (!limits.Carries(request.DataBuffer, request.DataTransferLength)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
        }
        // Set through controls because the local control was already copied there.
        controls.back().reachedDrive = true;
        return answer(control.path, request);
    }
    case IOCTL_SCSI_GET_CAPABILITIES: {
        if (!drive->capabilitiesAnswer || output == nullptr) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return FALSE;
        }
        // For example, capabilitiesReturned 8 with a 32-byte output copies 8 bytes. The other two
        // bounds keep the copy within the caller's buffer and within the structure.
        const DWORD count = std::min<DWORD>({drive->capabilitiesReturned, outputSize,
                                             static_cast<DWORD>(sizeof drive->capabilities)});
        std::memcpy(output, &drive->capabilities, count);
        if (bytesReturned != nullptr)
            *bytesReturned = count;
        return TRUE;
    }
    case IOCTL_STORAGE_MCN_CONTROL:
        // FALSE here leaves the last error as it was.
        return drive->notificationResult;
    default:
        SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
}

BOOL CFakeDeviceCalls::CloseHandle(HANDLE handle)
{
    // The event comes before the erase, which would otherwise turn the path into "?".
    events.push_back("close " + Letter(PathOf(handle)));
    if (m_open.erase(handle) == 0) {
        ++badCloses;
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
