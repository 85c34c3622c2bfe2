// The test flavour of zvpupdate (zvpupdate-test, never shipped): the
// command's own code and the build's host (TestHost.h) on simulated drives,
// which a test describes through the environment:
//   ZVP_TEST_DRIVES=MACHINE      the machine, as tests/ui/SimMachine.h
//                                writes it ("none": no drive)
//   ZVP_TEST_ENTRY_TABLE=NAME    the entry list from the tests' table NAME
//   ZVP_TEST_DENIED=DEV          the drive DEV cannot be opened for lack of
//                                rights
//   ZVP_TEST_LOCK_DIR=DIR        POSIX: each drive's lock is the file
//                                DIR/NAME.lock (its name without the colon);
//                                unset, none. Windows takes the shipped
//                                program's lock
//   ZVP_TEST_KEEP_REVISION=1     after taking new firmware a drive still
//                                reports its old revision, as one does until
//                                it is switched off and on
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/ui/SimMachine.h"
#include "tests/zvpupdate/TestHost.h"
#include "tools/zvpupdate/ZvpUpdate.h"

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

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
    const std::unique_ptr<CZvpUpdateHost> host = MakeTestHost(transport, table);
    return RunZvpUpdate(std::vector<std::string>(argv + 1, argv + argc), *host);
}
