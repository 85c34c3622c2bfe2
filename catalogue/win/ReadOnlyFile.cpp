// The Win32 file functions, as the program reads its firmware files.
#include "catalogue/ReadOnlyFile.h"

#include <windows.h>

namespace {

class CWin32ReadOnlyFile : public CReadOnlyFile {
public:
    explicit CWin32ReadOnlyFile(HANDLE handle) : m_handle(handle) {}
    ~CWin32ReadOnlyFile() override { CloseHandle(m_handle); }
    CWin32ReadOnlyFile(const CWin32ReadOnlyFile&) = delete;
    CWin32ReadOnlyFile& operator=(const CWin32ReadOnlyFile&) = delete;

    bool GetSize(uint64_t& size) override
    {
        DWORD high = 0;
        const DWORD low = GetFileSize(m_handle, &high);
        if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
            return false;
        size = uint64_t(high) << 32 | low;
        return true;
    }

    uint32_t ReadFromStart(uint8_t* buffer, uint32_t count) override
    {
        // The results of locking and unlocking are not judged: only the count
        // of bytes read is. Windows keeps other processes from changing the
        // locked range while it is read.
        const DWORD start = SetFilePointer(m_handle, 0, nullptr, FILE_BEGIN);
        LockFile(m_handle, start, 0, count, 0);
        DWORD read = 0;
        ReadFile(m_handle, buffer, count, &read, nullptr);
        UnlockFile(m_handle, start, 0, count, 0);
        return read;
    }

private:
    HANDLE m_handle;
};

}  // namespace

std::unique_ptr<CReadOnlyFile> OpenReadOnlyFile(const char* fileName)
{
    const HANDLE handle =
        CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::unique_ptr<CReadOnlyFile>(new CWin32ReadOnlyFile(handle));
}
