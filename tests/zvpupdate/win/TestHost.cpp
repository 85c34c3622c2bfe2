// The test flavour's host on Windows: the shipped console host, its lock
// the dialog program's single-instance mutex as in zvpupdate.exe.
#include "tests/zvpupdate/TestHost.h"
#include "tools/zvpupdate/win/WinHost.h"

std::unique_ptr<CZvpUpdateHost> MakeTestHost(CTestTransport& transport, const ENTRY_ROW* table)
{
    return std::make_unique<CTestHost<CWinHost>>(transport, table, "an administrator's rights");
}
