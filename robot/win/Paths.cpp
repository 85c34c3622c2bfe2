/*
 * Converts paths and texts between the Unix side and Windows, and finds or creates the folder for
 * screenshots. ScreenshotDir draws on most of the rest: it reads the environment, converts a
 * configured path or falls back to the executable's folder, and creates the result. The text
 * conversions report failure as an empty string.
 */
#include "robot/win/Paths.h"

#include <windows.h>

#include <vector>

namespace robot {

std::wstring FromHostPath(const std::string& path)
{
    if (!path.empty() && path[0] == '/') {
        // Wine's own conversion knows every drive mapping of the prefix.
        using DosName = WCHAR* (*)(const char*);
        // Looked up at run time because only Wine's kernel32 exports it; elsewhere the pointer is
        // null and the plain conversion below is used.
        const auto convert = reinterpret_cast<DosName>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
        if (convert != nullptr) {
            if (WCHAR* dos = convert(path.c_str())) {
                std::wstring result(dos);
                // Wine allocates the name on the process heap, so it is freed there once it has
                // been copied.
                HeapFree(GetProcessHeap(), 0, dos);
                return result;
            }
        }
    }
    std::wstring result = FromCodePage(path);
    for (wchar_t& c : result) {
        if (c == L'/')
            c = L'\\';
    }
    // Tests the original path, since the slashes in result are already turned: "/tmp/a" became
    // "\tmp\a" and now becomes "Z:\tmp\a".
    if (!path.empty() && path[0] == '/')
        result = L"Z:" + result;
    return result;
}

std::string GetEnvironment(const char* name)
{
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0)
        return std::string();
    std::vector<char> value(size);
    const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    // On success the length leaves out the terminator and is below size. If the value grew between
    // the two calls, the needed size comes back instead, and the result is empty, not a partial
    // value.
    return std::string(value.data(), length < size ? length : 0);
}

std::wstring ExecutableDir()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    // For "C:\t\robot.exe" the last separator is at 4, so 5 characters remain: "C:\t\".
    return dir.substr(0, dir.find_last_of(L"\\/") + 1);
}

bool MakeDirectories(const std::wstring& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // The search starts at the last character but one, so a trailing separator is not taken for
    // the cut: "C:\a\b\" gives the parent "C:\a". A cut at 2 is the drive's root, which ends the
    // recursion.
    const size_t cut = path.find_last_of(L"\\/", path.size() - 2);
    if (cut != std::wstring::npos && cut > 2)
        MakeDirectories(path.substr(0, cut));
    // A failure to create a parent shows up here, as this call then fails too. A folder that
    // someone else created since the check above counts as success.
    return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::wstring ScreenshotDir()
{
    const std::string configured = GetEnvironment("ZVP_SCREENSHOT_DIR");
    std::wstring dir =
        configured.empty() ? ExecutableDir() + L"screenshots" : FromHostPath(configured);
    if (!dir.empty() && dir.back() != L'\\')
        dir += L'\\';
    MakeDirectories(dir);
    return dir;
}

std::string ToCodePage(const std::wstring& text, unsigned codePage)
{
    // The conversion functions treat a length of 0 as an error, so empty text is answered first.
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &result[0],
                            size, nullptr, nullptr);
    return result;
}

std::wstring FromCodePage(const std::string& text, unsigned codePage)
{
    if (text.empty())
        return std::wstring();
    const int size =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &result[0],
                            size);
    return result;
}

}  // namespace robot
