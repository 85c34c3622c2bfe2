// The shipped zvpupdate on Linux: the drives over SCSI generic, the lock on
// the generic node the commands go to.
#include <errno.h>
#include <grp.h>
#include <sys/stat.h>

#include "device/linux/SgTransport.h"
#include "tools/zvpupdate/MachineHost.h"
#include "tools/zvpupdate/posix/PosixHost.h"

namespace {

class CSgHost : public CPosixHost {
public:
    CTransport& Transport() override { return *GetSgTransport(); }
    std::string NodeName() override { return GetSgTransport()->GetNodeName().GetString(); }
    std::string AccessNeeded() override
    {
        CSgTransport& sg = *GetSgTransport();
        if (sg.GetOpenError() != EACCES && sg.GetOpenError() != EPERM)
            return std::string();
        const std::string node = sg.GetNodeName().GetString();
        std::string needed = "root, or read and write access to " + node;
        struct stat info = {};
        if (stat(node.c_str(), &info) == 0) {
            const group* owner = getgrgid(info.st_gid);
            if (owner != nullptr && info.st_gid != 0)
                needed = std::string("root, or membership of group ") + owner->gr_name + " (owner of " +
                         node + ")";
        }
        return needed;
    }
    // The selection reopens the node for each drive: the lock is held on a
    // descriptor of its own, which the updater's reopenings leave alone.
    bool LockDrive(std::string& why) override { return LockPath(NodeName(), why); }
};

}  // namespace

CZvpUpdateHost& MachineHost()
{
    static CSgHost host;
    return host;
}
