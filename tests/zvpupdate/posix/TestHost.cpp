// The test flavour's host on POSIX: the drive's lock is a file of
// ZVP_TEST_LOCK_DIR (none when it is unset).
#include <cstdlib>

#include "tests/zvpupdate/TestHost.h"
#include "tools/zvpupdate/posix/PosixHost.h"

namespace {

class CLockFileHost : public CTestHost<CPosixHost> {
public:
    using CTestHost::CTestHost;
    bool LockDrive(std::string& why) override
    {
        const char* dir = std::getenv("ZVP_TEST_LOCK_DIR");
        if (dir == nullptr || *dir == '\0')
            return true;
        std::string name = m_transport.GetDeviceName().GetString();
        if (!name.empty() && name.back() == ':')
            name.pop_back();
        return LockPath(std::string(dir) + "/" + name + ".lock", why);
    }
};

}  // namespace

std::unique_ptr<CZvpUpdateHost> MakeTestHost(CTestTransport& transport, const ENTRY_ROW* table)
{
    return std::make_unique<CLockFileHost>(transport, table, "root, or membership of group cdrom");
}
