// The native build reads files with POSIX calls. It has no share modes: a
// file open for writing elsewhere is read all the same.
#include "catalogue/ReadOnlyFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CPosixReadOnlyFile : public CReadOnlyFile {
public:
    explicit CPosixReadOnlyFile(int fd) : m_fd(fd) {}
    ~CPosixReadOnlyFile() override { close(m_fd); }
    CPosixReadOnlyFile(const CPosixReadOnlyFile&) = delete;
    CPosixReadOnlyFile& operator=(const CPosixReadOnlyFile&) = delete;

    bool GetSize(uint64_t& size) override
    {
        struct stat info;
        if (fstat(m_fd, &info) != 0 || info.st_size < 0)
            return false;
        size = static_cast<uint64_t>(info.st_size);
        return true;
    }

    uint32_t ReadFromStart(uint8_t* buffer, uint32_t count) override
    {
        // read() may stop short of a large count; go on until the end of the
        // file or an error, so the result means what ReadFile's does.
        uint32_t total = 0;
        while (total < count) {
            const ssize_t n = pread(m_fd, buffer + total, count - total, static_cast<off_t>(total));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            total += static_cast<uint32_t>(n);
        }
        return total;
    }

private:
    int m_fd;
};

}  // namespace

std::unique_ptr<CReadOnlyFile> OpenReadOnlyFile(const char* fileName)
{
    const int fd = open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<CReadOnlyFile>(new CPosixReadOnlyFile(fd));
}
