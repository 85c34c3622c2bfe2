// The system calls through which the SCSI generic transport reaches the
// drives, and nothing else: the device node's open, ioctl, flock and close,
// and the reads of sysfs that list the nodes and describe their queues. The
// default implementation makes the calls themselves; a test replaces it with
// one that answers like a machine's drives.
#pragma once

#include <string>
#include <vector>

class CSgCalls {
public:
    virtual ~CSgCalls() {}

    // As open(2), ioctl(2), flock(2) and close(2): -1 with errno set on failure.
    virtual int Open(const char* path, int flags) = 0;
    virtual int Ioctl(int fd, unsigned long request, void* argument) = 0;
    virtual int Flock(int fd, int operation) = 0;
    virtual int Close(int fd) = 0;
    // The text of a small sysfs attribute (its first 4096 bytes); false when
    // it cannot be read.
    virtual bool ReadAttribute(const std::string& path, std::string& text) = 0;
    // The names in a folder, "." and ".." left out, in no particular order;
    // empty when it cannot be read.
    virtual std::vector<std::string> ListFolder(const std::string& path) = 0;
};

// The system's own calls; one instance for the process.
CSgCalls& GetSystemSgCalls();
