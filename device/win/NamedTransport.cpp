// Windows: "SPTI" names the pass-through transport; any other name binds to
// the transport without devices.
#include "device/CdCommand.h"
#include "device/NullTransport.h"
#include "device/win/SptiTransport.h"

namespace {

CTransport* TransportNamed(const CString& name)
{
    if (name == "SPTI")
        return GetSptiTransport();
    return CNullTransport::Get();
}

}  // namespace

CCdCommand::CCdCommand(const CString& transportName) : m_pTransport(TransportNamed(transportName))
{
}
