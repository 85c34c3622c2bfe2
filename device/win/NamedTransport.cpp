// Windows: "SPTI" names the pass-through transport.
#include "device/CdCommand.h"
#include "device/NullTransport.h"

CCdCommand::CCdCommand(const CString& transportName)
    : m_pTransport(transportName == "SPTI" ? static_cast<CTransport*>(CNullTransport::Get())
                                           : CNullTransport::Get())
{
    // The pass-through transport comes with its own file; until then both
    // names bind to the transport without devices.
}
