/*
 * Plays the kernel's side of the SCSI generic driver from a table of nodes that the test fills in.
 * Open hands out a descriptor tied to a node's path, and the ioctl, lock and close calls look the
 * node up again through it. The sysfs reads go by path instead and need nothing open. Calls leave
 * traces in shared lists, so a test can check their order as well as their results, and failures
 * set errno as system calls do.
 */
#include "tests/device/linux/FakeSgCalls.h"

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const std::string kClass = "/sys/class/scsi_generic";

std::string NodePath(int number)
{
    return "/dev/sg" + std::to_string(number);
}

}  // namespace

// Copies no more than the caller's buffer takes and reports the count written: 18 bytes of sense
// with mx_sb_len 14 leave 14. With nothing to copy, sbp is not touched and may be null.
void WriteSgSense(sg_io_hdr_t& request, const std::vector<uint8_t>& sense)
{
    const size_t length = std::min<size_t>(sense.size(), request.mx_sb_len);
    if (length != 0)
        std::memcpy(request.sbp, sense.data(), length);
    request.sb_len_wr = static_cast<unsigned char>(length);
}

int CFakeSgCalls::Open(const char* path, int flags)
{
    // Failed attempts are recorded here too, while events gets an entry only when the open
    // succeeds.
    opens.emplace_back(path, flags);
    for (const auto& node : nodes) {
        if (NodePath(node.first) != path)
            continue;
        if (!node.second.canOpen) {
            errno = node.second.openErrno;
            return -1;
        }
        // Numbers are not reused after a close, so a stale descriptor cannot pass for a newer one.
        const int fd = m_nextFd++;
        m_open[fd] = path;
        events.push_back(std::string("open ") + path);
        return fd;
    }
    errno = ENOENT;
    return -1;
}

int CFakeSgCalls::Ioctl(int fd, unsigned long request, void* argument)
{
    const std::string node = NodeOfDescriptor(fd);
    // Stays null for a descriptor that is not open, and also for an open one whose node the test
    // has since taken out of the table. Both end in EBADF.
    const FakeSgNode* described = nullptr;
    for (const auto& one : nodes) {
        if (NodePath(one.first) == node)
            described = &one.second;
    }
    if (request == SG_GET_RESERVED_SIZE) {
        events.push_back("reserved " + node);
        if (described == nullptr || !described->reservedAnswers) {
            errno = described == nullptr ? EBADF : ENOTTY;
            return -1;
        }
        *static_cast<int*>(argument) = described->reservedSize;
        return 0;
    }
    if (request != SG_IO) {
        errno = ENOTTY;
        return -1;
    }
    events.push_back("sg_io " + node);
    sg_io_hdr_t& header = *static_cast<sg_io_hdr_t*>(argument);
    FakeSgRequest seen;
    seen.node = node;
    // A shallow copy: its data and sense pointers still lead to the caller's buffers. The command
    // bytes are copied separately below, so they outlast the call.
    seen.header = header;
    if (header.cmdp != nullptr)
        seen.cdb.assign(header.cmdp, header.cmdp + header.cmd_len);
    // Recorded before the checks, so a refused request is listed too, with reachedDrive left
    // unset.
    requests.push_back(seen);
    if (described == nullptr) {
        errno = EBADF;
        return -1;
    }
    if (described->enforce &&
        !described->limits.Carries(reinterpret_cast<uintptr_t>(header.dxferp), header.dxfer_len)) {
        errno = EINVAL;
        return -1;
    }
    requests.back().reachedDrive = true;
    return answer(node, header);
}

int CFakeSgCalls::Flock(int fd, int operation)
{
    const std::string node = NodeOfDescriptor(fd);
    events.push_back("flock " + node);
    if (node == "?") {
        errno = EBADF;
        return -1;
    }
    const auto holder = m_locks.find(node);
    // The lock belongs to the descriptor, not the node's name: a second descriptor on the same
    // node is refused an exclusive lock, while the holder may ask again. The call does not wait,
    // whatever the flags.
    if (holder != m_locks.end() && holder->second != fd && (operation & LOCK_EX) != 0) {
        errno = EWOULDBLOCK;
        return -1;
    }
    m_locks[node] = fd;
    return 0;
}

int CFakeSgCalls::Close(int fd)
{
    const auto open = m_open.find(fd);
    if (open == m_open.end()) {
        ++badCloses;
        errno = EBADF;
        return -1;
    }
    events.push_back("close " + open->second);
    // Closing gives up the lock only if this descriptor holds it. The path is read from the entry,
    // so the entry must be erased last.
    const auto lock = m_locks.find(open->second);
    if (lock != m_locks.end() && lock->second == fd)
        m_locks.erase(lock);
    m_open.erase(open);
    return 0;
}

bool CFakeSgCalls::ReadAttribute(const std::string& path, std::string& text)
{
    std::string rest;
    const FakeSgNode* node = NodeOfPath(path, rest);
    if (node == nullptr)
        return false;
    if (rest == "/device/type") {
        if (node->type < 0)
            return false;
        text = std::to_string(node->type) + "\n";
        return true;
    }
    // With block sr0, the path /device/block/sr0/queue/max_sectors_kb looks up max_sectors_kb in
    // the node's queue table. Values get a trailing newline, as sysfs gives them.
    const std::string queue = "/device/block/" + node->block + "/queue/";
    if (!node->block.empty() && rest.compare(0, queue.size(), queue) == 0) {
        const auto attribute = node->queue.find(rest.substr(queue.size()));
        if (attribute == node->queue.end())
            return false;
        text = attribute->second + "\n";
        return true;
    }
    return false;
}

std::vector<std::string> CFakeSgCalls::ListFolder(const std::string& path)
{
    std::vector<std::string> names;
    if (path == kClass) {
        // Highest first: the transport must put them in order itself.
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
            names.push_back("sg" + std::to_string(node->first));
        names.insert(names.end(), strangers.begin(), strangers.end());
        return names;
    }
    std::string rest;
    const FakeSgNode* node = NodeOfPath(path, rest);
    if (node == nullptr)
        return names;
    if (rest == "/device/block" && !node->block.empty())
        names.push_back(node->block);
    if (rest == "/device/scsi_device" && !node->address.empty())
        names.push_back(node->address);
    return names;
}

// The prefix must end the path or be followed by a slash; otherwise sg1 would also match the
// folder of sg10. On a match, rest is what follows the node's folder, empty for the folder itself.
const FakeSgNode* CFakeSgCalls::NodeOfPath(const std::string& path, std::string& rest) const
{
    for (const auto& node : nodes) {
        const std::string prefix = kClass + "/sg" + std::to_string(node.first);
        if (path.compare(0, prefix.size(), prefix) == 0 &&
            (path.size() == prefix.size() || path[prefix.size()] == '/')) {
            rest = path.substr(prefix.size());
            return &node.second;
        }
    }
    return nullptr;
}

// The question mark cannot equal a node's path, so lookups with it find nothing.
std::string CFakeSgCalls::NodeOfDescriptor(int fd) const
{
    const auto open = m_open.find(fd);
    return open != m_open.end() ? open->second : "?";
}
