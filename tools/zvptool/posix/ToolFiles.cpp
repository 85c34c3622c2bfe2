// The native build's file questions, with POSIX calls. There are no share
// modes here, so a file that another program writes is never "locked".
#include "tools/zvptool/ToolFiles.h"

#include <cerrno>
#include <cstring>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrorText(int error)
{
    return std::strerror(error);
}

ReadCheck Blocked(int error)
{
    ReadCheck check;
    if (error == ENOENT || error == ENOTDIR) {
        check.block = ReadBlock::kMissing;
    } else if (error == EACCES || error == EPERM) {
        check.block = ReadBlock::kDenied;
    } else {
        check.block = ReadBlock::kOther;
        check.systemError = ErrorText(error);
    }
    return check;
}

// write() may take less than it is given; a failure mid-way (a full disk, a
// file size limit) ends it.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes, std::string& problem)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            problem = n < 0 ? ErrorText(errno) : "the system took no more bytes";
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Moves the finished temporary file to path. Without replace a hard link
// puts it there only if path does not exist, checked by the system in the
// same step; a file system without hard links gets a check, then a rename.
bool Publish(const char* temp, const char* path, bool replace, std::string& problem)
{
    if (replace) {
        if (rename(temp, path) == 0)
            return true;
        problem = ErrorText(errno);
        return false;
    }
    if (link(temp, path) == 0) {
        unlink(temp);
        return true;
    }
    const int error = errno;
    if (error == EEXIST) {
        problem = "it came into being while zvptool wrote";
        return false;
    }
    struct stat info;
    if ((error == EPERM || error == ENOTSUP || error == ENOSYS || error == EMLINK) && lstat(path, &info) != 0 &&
        errno == ENOENT && rename(temp, path) == 0)
        return true;
    problem = ErrorText(error);
    return false;
}

}  // namespace

size_t NameStart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

ReadCheck CheckReadable(const char* path)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return Blocked(errno);
    if (S_ISDIR(info.st_mode)) {
        ReadCheck check;
        check.block = ReadBlock::kFolder;
        return check;
    }
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Blocked(errno);
    close(fd);
    return ReadCheck();
}

PathKind LookAt(const char* path)
{
    // lstat first: a link whose target is gone still takes the name.
    struct stat info;
    if (lstat(path, &info) != 0)
        return errno == ENOENT ? PathKind::kAbsent : PathKind::kUnknown;
    if (stat(path, &info) == 0 && S_ISDIR(info.st_mode))
        return PathKind::kFolder;
    return PathKind::kFile;
}

bool IsSameFile(const char* a, const char* b)
{
    struct stat infoA, infoB;
    return stat(a, &infoA) == 0 && stat(b, &infoB) == 0 && infoA.st_dev == infoB.st_dev &&
           infoA.st_ino == infoB.st_ino;
}

bool WriteFileWhole(const char* path, const std::vector<uint8_t>& bytes, bool replace, std::string& problem)
{
    // A write past the file size limit (ulimit -f) raises SIGXFSZ, whose
    // default ends the process and leaves the temporary file behind; ignored,
    // the write fails with EFBIG and the temporary file is removed below.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string target = path;
    std::string temp = FolderOf(target) + "." + BaseNameOf(target) + ".zvptool-XXXXXX";
    const int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        problem = "cannot make a temporary file in its folder: " + ErrorText(errno);
        return false;
    }
    // mkstemp makes the file private; give it the mode any new file gets
    // (a file that keeps the private mode is still a whole file).
    const mode_t mask = umask(0);
    umask(mask);
    static_cast<void>(fchmod(fd, 0666 & ~mask));
    bool written = WriteAll(fd, bytes, problem);
    if (written && fsync(fd) != 0) {
        problem = ErrorText(errno);
        written = false;
    }
    if (close(fd) != 0 && written) {
        problem = ErrorText(errno);
        written = false;
    }
    if (written && Publish(temp.c_str(), path, replace, problem))
        return true;
    unlink(temp.c_str());
    return false;
}
