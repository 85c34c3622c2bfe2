// The Windows build's file questions, with the Win32 file functions.
#include "tools/zvptool/ToolFiles.h"

#include <windows.h>

namespace {

// The system's message for an error code, on one line, with the code.
std::string ErrorText(DWORD error)
{
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // here, hence the cast of a pointer to a pointer. LocalFree must release it, and does nothing
    // when the call failed and left it null.
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length != 0 && text != nullptr ? std::string(text, length) : std::string();
    LocalFree(text);
    // System messages usually end in a full stop and a line break; without these the code can
    // follow directly, as in "Access is denied (error 5)".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                                message.back() == '.'))
        message.pop_back();
    return (message.empty() ? std::string("Windows error") : message) + " (error " + std::to_string(error) + ")";
}

// A name the system calls invalid counts as missing, since no file can bear it. Only codes without
// a phrase of their own carry the system's text.
ReadCheck Blocked(DWORD error)
{
    ReadCheck check;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        check.block = ReadBlock::kMissing;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        check.block = ReadBlock::kLocked;
        break;
    case ERROR_ACCESS_DENIED:
        check.block = ReadBlock::kDenied;
        break;
    default:
        check.block = ReadBlock::kOther;
        check.systemError = ErrorText(error);
        break;
    }
    return check;
}

// The file's identity: its volume and its index on that volume. Opened with
// no access at all, so no other program's share mode stands in the way.
bool FileIdentity(const char* path, BY_HANDLE_FILE_INFORMATION& info)
{
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a folder as well as a file.
    const HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const BOOL known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return known != FALSE;
}

bool WriteAll(HANDLE handle, const std::vector<uint8_t>& bytes, std::string& problem)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t left = bytes.size() - done;
        // WriteFile counts in 32 bits while size_t may hold 64, so large data goes out in pieces
        // of at most 256 MiB: 600 MiB takes writes of 256, 256 and 88.
        const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
        DWORD written = 0;
        // A write that succeeds but takes nothing also ends the loop, which would otherwise never
        // finish.
        if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            problem = ErrorText(GetLastError());
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

size_t NameStart(const std::string& path)
{
    // "C:\fw\a.zvp" gives 6, and "C:a.zvp" gives 2, so the drive stays with the folder part.
    const size_t separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? 0 : separator + 1;
}

ReadCheck CheckReadable(const char* path)
{
    // Folders are picked out first: the plain open below would fail for one with access denied,
    // and the reason reported would be wrong.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Blocked(GetLastError());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        ReadCheck check;
        check.block = ReadBlock::kFolder;
        return check;
    }
    // The program's own way of opening it.
    const HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Blocked(GetLastError());
    CloseHandle(handle);
    return ReadCheck();
}

PathKind LookAt(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Other errors do not prove that the name is free, so they come back as kUnknown.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::kAbsent
                                                                               : PathKind::kUnknown;
    }
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::kFolder : PathKind::kFile;
}

bool IsSameFile(const char* a, const char* b)
{
    BY_HANDLE_FILE_INFORMATION infoA, infoB;
    // False also when either file cannot be opened or queried. The index is unique only within one
    // volume, so the serial number must match too.
    return FileIdentity(a, infoA) && FileIdentity(b, infoB) &&
           infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
           infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

bool WriteFileWhole(const char* path, const std::vector<uint8_t>& bytes, bool replace, std::string& problem)
{
    // The temporary file goes into the target's own folder because MoveFileExA, without
    // MOVEFILE_COPY_ALLOWED, cannot move a file to another volume. A bare name means the current
    // folder.
    std::string folder = FolderOf(path);
    if (folder.empty())
        folder = ".";
    // GetTempFileNameA makes the file, with a name no other file has.
    char temp[MAX_PATH];
    if (GetTempFileNameA(folder.c_str(), "zvp", 0, temp) == 0) {
        problem = "cannot make a temporary file in its folder: " + ErrorText(GetLastError());
        return false;
    }
    // GetTempFileNameA leaves an empty, closed file, so it is opened again here, with no sharing
    // while it is filled.
    const HANDLE handle =
        CreateFileA(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = handle != INVALID_HANDLE_VALUE;
    if (!written)
        problem = ErrorText(GetLastError());
    if (written)
        written = WriteAll(handle, bytes, problem);
    // The bytes must reach the disk before the move gives them the final name.
    if (written && !FlushFileBuffers(handle)) {
        problem = ErrorText(GetLastError());
        written = false;
    }
    // Closed before the move, which this handle would block because it shares nothing.
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    // Without MOVEFILE_REPLACE_EXISTING the move fails for an existing path.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (written && MoveFileExA(temp, path, flags))
        return true;
    // Still true here means that only the move failed; otherwise problem already holds the earlier
    // reason. The error is read before DeleteFileA can replace it.
    if (written) {
        const DWORD error = GetLastError();
        problem = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                      ? std::string("it came into being while zvptool wrote")
                      : ErrorText(error);
    }
    DeleteFileA(temp);
    return false;
}
