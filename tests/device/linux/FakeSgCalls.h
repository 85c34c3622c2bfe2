// System calls that answer like a Linux machine's SCSI generic nodes, for
// the SCSI generic transport's tests: sysfs as the kernel lays it out
// (/sys/class/scsi_generic/sgN/device/{type,block/srM/queue/...,scsi_device/H:C:T:L}),
// nodes that open or not, and a drive that answers SG_IO as a test tells
// it (status, host and driver status, residual, sense into the caller's
// sense buffer). Every call is recorded and descriptors are counted, so
// that a test sees leaks and the exact arguments.
#pragma once

#include <scsi/sg.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "device/AdapterLimits.h"
#include "device/linux/SgCalls.h"

struct FakeSgNode {
    int type = 5;              // peripheral device type; -1: the attribute cannot be read
    std::string block = "";    // the block device's name (sr0); empty: none
    bool canOpen = true;
    int openErrno = EACCES;    // errno of an open that fails
    std::string address = "0:0:0:0";  // H:C:T:L; empty: no scsi_device entry
    // SG_GET_RESERVED_SIZE answers with this when reservedAnswers.
    bool reservedAnswers = true;
    int reservedSize = 32768;
    // The queue's attributes (max_sectors_kb, max_segments, dma_alignment),
    // readable only when the node has a block device.
    std::map<std::string, std::string> queue;
    // When set, SG_IO fails with EINVAL for data these limits cannot carry
    // in one request, and never reaches the drive.
    bool enforce = false;
    CAdapterLimits limits;
};

// One SG_IO as it reached the driver, with the bytes it pointed to.
struct FakeSgRequest {
    std::string node;  // /dev/sgN of the descriptor; "?" for one not open
    sg_io_hdr_t header = {};
    std::vector<uint8_t> cdb;
    bool reachedDrive = false;
};

// A drive's answer to one SG_IO: it may write status, host and driver
// status, resid and, with WriteSense, sense data; the result is the call's
// (-1 with errno set for a request that fails as a whole).
using FakeSgAnswer = std::function<int(const std::string& node, sg_io_hdr_t& request)>;

// Writes sense bytes where the request asks for them, no more than it allows.
void WriteSgSense(sg_io_hdr_t& request, const std::vector<uint8_t>& sense);

class CFakeSgCalls : public CSgCalls {
public:
    // The machine's generic nodes by number (sgN).
    std::map<int, FakeSgNode> nodes;
    // Other names in /sys/class/scsi_generic that are not nodes.
    std::vector<std::string> strangers;
    // Completes every command, moving all its data, unless a test says otherwise.
    FakeSgAnswer answer = [](const std::string&, sg_io_hdr_t&) { return 0; };

    // What happened, in order: "open /dev/sg1", "close /dev/sg1",
    // "sg_io /dev/sg1", "reserved /dev/sg1", "flock /dev/sg1".
    std::vector<std::string> events;
    std::vector<std::pair<std::string, int>> opens;  // path and flags, failed ones too
    std::vector<FakeSgRequest> requests;
    int badCloses = 0;

    int OpenCount() const { return static_cast<int>(m_open.size()); }

    int Open(const char* path, int flags) override;
    int Ioctl(int fd, unsigned long request, void* argument) override;
    int Flock(int fd, int operation) override;
    int Close(int fd) override;
    bool ReadAttribute(const std::string& path, std::string& text) override;
    std::vector<std::string> ListFolder(const std::string& path) override;

private:
    // The node that a sysfs path below /sys/class/scsi_generic/sgN names,
    // with the rest of the path after "sgN"; null for any other path.
    const FakeSgNode* NodeOfPath(const std::string& path, std::string& rest) const;
    std::string NodeOfDescriptor(int fd) const;

    std::map<int, std::string> m_open;    // open descriptors and their nodes
    std::map<std::string, int> m_locks;   // node -> descriptor holding its lock
    int m_nextFd = 3;
};
