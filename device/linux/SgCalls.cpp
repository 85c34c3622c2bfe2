/*
 * Passes the transport's device calls straight to the system, leaving errno as the call set it. A
 * descriptor from Open belongs to the caller until Close, while ReadAttribute and ListFolder
 * release what they open before returning.
 */
#include "device/linux/SgCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace {

class CSystemSgCalls : public CSgCalls {
public:
    // O_CLOEXEC keeps the descriptor out of programs the process starts, where an inherited copy
    // would hold a flock beyond Close.
    int Open(const char* path, int flags) override { return ::open(path, flags | O_CLOEXEC); }
    int Ioctl(int fd, unsigned long request, void* argument) override
    {
        return ::ioctl(fd, request, argument);
    }
    int Flock(int fd, int operation) override { return ::flock(fd, operation); }
    int Close(int fd) override { return ::close(fd); }

    bool ReadAttribute(const std::string& path, std::string& text) override
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        char buffer[4096];
        ssize_t got;
        // Only a read interrupted by a signal is repeated.
        do {
            got = ::read(fd, buffer, sizeof buffer);
        } while (got < 0 && errno == EINTR);
        ::close(fd);
        if (got < 0)
            return false;
        // read adds no terminator, so the count sets the length; an empty attribute gives empty
        // text and true.
        text.assign(buffer, static_cast<size_t>(got));
        return true;
    }

    std::vector<std::string> ListFolder(const std::string& path) override
    {
        std::vector<std::string> names;
        DIR* folder = ::opendir(path.c_str());
        if (folder == nullptr)
            return names;
        while (const dirent* entry = ::readdir(folder)) {
            // Copied at once, because the next readdir may overwrite the entry.
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(folder);
        return names;
    }
};

}  // namespace

CSgCalls& GetSystemSgCalls()
{
    static CSystemSgCalls calls;
    return calls;
}
