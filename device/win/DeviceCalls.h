// The Win32 calls through which the pass-through transport reaches the
// drives, and nothing else. The transport makes them exactly as it would
// make the Win32 calls; the default implementation forwards each to the
// function of the same name. A test replaces it with one that answers like
// a drive, which Wine cannot do (its SCSI ioctls always fail).
#pragma once

#include <windows.h>

class CDeviceCalls {
public:
    virtual ~CDeviceCalls() {}

    virtual UINT GetDriveTypeA(LPCSTR rootPath) = 0;
    virtual HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode,
                               LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
                               HANDLE templateFile) = 0;
    virtual BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID input, DWORD inputSize,
                                 LPVOID output, DWORD outputSize, LPDWORD bytesReturned,
                                 LPOVERLAPPED overlapped) = 0;
    virtual BOOL CloseHandle(HANDLE handle) = 0;
};

// The Win32 functions themselves; one instance for the process.
CDeviceCalls& GetWin32DeviceCalls();
