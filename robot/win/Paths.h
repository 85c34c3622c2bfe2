// Paths between the Unix side that starts the tests and the Windows side
// that runs them.
#pragma once

#include <string>

namespace robot {

// A path as Windows sees it. An absolute Unix path (from CMake or the shell)
// becomes its DOS name under Wine (Z:\...); anything else is returned with
// slashes turned into backslashes.
std::wstring FromHostPath(const std::string& path);

// The value of an environment variable, empty when it is not set.
std::string GetEnvironment(const char* name);

// The folder where screenshots go: ZVP_SCREENSHOT_DIR when set, else
// "screenshots" beside the running executable. Created when missing.
std::wstring ScreenshotDir();

// The folder of the running executable, with a trailing backslash.
std::wstring ExecutableDir();

// Creates a folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::wstring& path);

// Text conversions. ToCodePage converts with the given code page; CP_ACP,
// the default, is also every launched program's, since Wine hands a child
// the locale of its parent's process.
std::string ToCodePage(const std::wstring& text, unsigned codePage = 0);
std::wstring FromCodePage(const std::string& text, unsigned codePage = 0);

}  // namespace robot
