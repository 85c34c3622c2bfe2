/*
 * Forwards device calls to Win32 through one stateless object shared by the whole process. The
 * leading :: in each method picks the global function; without it the method would call itself
 * without end.
 */
#include "device/win/DeviceCalls.h"

namespace {

class CWin32DeviceCalls : public CDeviceCalls {
public:
    UINT GetDriveTypeA(LPCSTR rootPath) override { return ::GetDriveTypeA(rootPath); }
    HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode,
                       LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
                       HANDLE templateFile) override
    {
        return ::CreateFileA(fileName, access, shareMode, security, creation, flags, templateFile);
    }
    BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID input, DWORD inputSize, LPVOID output,
                         DWORD outputSize, LPDWORD bytesReturned, LPOVERLAPPED overlapped) override
    {
        return ::DeviceIoControl(device, code, input, inputSize, output, outputSize, bytesReturned,
                                 overlapped);
    }
    BOOL CloseHandle(HANDLE handle) override { return ::CloseHandle(handle); }
};

}  // namespace

CDeviceCalls& GetWin32DeviceCalls()
{
    // Built during the default transport's construction, so it is destroyed after that static
    // transport, whose destructor may still close a handle.
    static CWin32DeviceCalls calls;
    return calls;
}
