// Linux: "SG_IO" names the SCSI generic transport; any other name, "SPTI"
// among them, binds to the transport without devices.
#include "device/CdCommand.h"
#include "device/NullTransport.h"
#include "device/linux/SgTransport.h"

namespace {

CTransport* TransportNamed(const CString& name)
{
    if (name == "SG_IO")
        return GetSgTransport();
    return CNullTransport::Get();
}

}  // namespace

CCdCommand::CCdCommand(const CString& transportName) : m_pTransport(TransportNamed(transportName))
{
}
