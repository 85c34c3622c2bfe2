// The native build has no transport of its own: every name binds to the
// transport without devices. Tests bind to the simulated drive directly.
#include "device/CdCommand.h"
#include "device/NullTransport.h"

CCdCommand::CCdCommand(const CString&) : m_pTransport(CNullTransport::Get())
{
}
