// The test flavour of zvpupdate (zvpupdate-test, never shipped): the
// command's own code and POSIX host on simulated drives, which a test
// describes through the environment:
//   ZVP_TEST_DRIVES=MACHINE      the machine, as tests/ui/SimMachine.h
//                                writes it ("none": no drive)
//   ZVP_TEST_ENTRY_TABLE=NAME    the entry list from the tests' table NAME
//   ZVP_TEST_DENIED=DEV          the drive DEV cannot be opened for lack of
//                                rights
//   ZVP_TEST_LOCK_DIR=DIR        each drive's lock is the file DIR/NAME.lock
//                                (its name without the colon); unset, none
//   ZVP_TEST_KEEP_REVISION=1     after taking new firmware a drive still
//                                reports its old revision, as one does until
//                                it is switched off and on
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/SimTransport.h"
#include "tests/ui/SimMachine.h"
#include "tools/zvpupdate/ZvpUpdate.h"
#include "tools/zvpupdate/posix/PosixHost.h"

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The simulated machine, with the drive named in ZVP_TEST_DENIED refusing
// to open.
class CTestTransport : public CSimTransport {
public:
    CTestTransport(std::vector<CSimDrive> drives, std::string denied)
        : CSimTransport(std::move(drives)), m_denied(std::move(denied))
    {
    }
    BOOL SelectDevice(uint32_t index) override
    {
        m_bDenied = false;
        const BOOL selected = CSimTransport::SelectDevice(index);
        if (selected && !m_denied.empty() && m_denied == GetDeviceName().GetString()) {
            m_bDenied = true;
            return FALSE;
        }
        return selected;
    }
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override
    {
        const BOOL done = CSimTransport::ExecutePacket(direction, packet, packetLength, buffer, length);
        if (m_bKeepRevision && done && packetLength > 1 && packet[0] == 0x3B && (packet[1] & 0x1F) == 7)
            Keep();
        return done;
    }
    bool m_bDenied = false;
    bool m_bKeepRevision = false;

private:
    // The drive that saved keeps reporting what it reported before.
    void Keep()
    {
        for (int i = 0; i < GetMachineDriveCount(); ++i) {
            CSimDrive& drive = Drive(i);
            if (std::string(drive.name.GetString()) != GetDeviceName().GetString())
                continue;
            drive.standardIdentity.revision = m_revisions.at(static_cast<size_t>(i)).first;
            drive.vendorIdentity.revision = m_revisions.at(static_cast<size_t>(i)).second;
        }
    }

public:
    std::vector<std::pair<std::string, std::string>> m_revisions;

private:
    std::string m_denied;
};

class CTestHost : public CPosixHost {
public:
    explicit CTestHost(CTestTransport& transport, const ENTRY_ROW* table)
        : m_transport(transport), m_table(table)
    {
    }
    CTransport& Transport() override { return m_transport; }
    const ENTRY_ROW* EntryTable() override { return m_table; }
    std::string AccessNeeded() override
    {
        return m_transport.m_bDenied ? "root, or membership of group cdrom" : "";
    }
    bool LockDrive(std::string& why) override
    {
        const std::string dir = Variable("ZVP_TEST_LOCK_DIR");
        if (dir.empty())
            return true;
        std::string name = m_transport.GetDeviceName().GetString();
        if (!name.empty() && name.back() == ':')
            name.pop_back();
        return LockPath(dir + "/" + name + ".lock", why);
    }

private:
    CTestTransport& m_transport;
    const ENTRY_ROW* m_table;
};

}  // namespace

int main(int argc, char** argv)
{
    std::vector<CSimDrive> drives;
    const std::string machine = Variable("ZVP_TEST_DRIVES");
    if (machine.empty()) {
        std::fprintf(stderr, "zvpupdate-test: ZVP_TEST_DRIVES names no machine\n");
        return 99;
    }
    const std::string wrong = sim_machine::ParseDrives(machine, drives);
    if (!wrong.empty()) {
        std::fprintf(stderr, "zvpupdate-test: ZVP_TEST_DRIVES: %s\n", wrong.c_str());
        return 99;
    }
    const ENTRY_ROW* table = nullptr;
    const std::string tableName = Variable("ZVP_TEST_ENTRY_TABLE");
    if (!tableName.empty() && (table = sim_machine::TestEntryTable(tableName)) == nullptr) {
        std::fprintf(stderr, "zvpupdate-test: no entry table %s\n", tableName.c_str());
        return 99;
    }
    CTestTransport transport(drives, Variable("ZVP_TEST_DENIED"));
    transport.m_bKeepRevision = Variable("ZVP_TEST_KEEP_REVISION") == "1";
    for (const CSimDrive& drive : drives)
        transport.m_revisions.emplace_back(drive.standardIdentity.revision, drive.vendorIdentity.revision);
    CTestHost host(transport, table);
    return RunZvpUpdate(std::vector<std::string>(argv + 1, argv + argc), host);
}
