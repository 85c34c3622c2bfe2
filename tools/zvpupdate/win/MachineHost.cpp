// The shipped zvpupdate.exe on Windows: the drives over SCSI pass-through,
// on the console host of win/WinHost.h.
#include <windows.h>

#include "device/win/SptiTransport.h"
#include "tools/zvpupdate/MachineHost.h"
#include "tools/zvpupdate/win/WinHost.h"

namespace {

class CSptiHost : public CWinHost {
public:
    CTransport& Transport() override { return *GetSptiTransport(); }
    std::string AccessNeeded() override
    {
        return GetLastError() == ERROR_ACCESS_DENIED ? "an administrator's rights" : "";
    }
};

}  // namespace

CZvpUpdateHost& MachineHost()
{
    static CSptiHost host;
    return host;
}
