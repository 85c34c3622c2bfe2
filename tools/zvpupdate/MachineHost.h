// The host of the shipped zvpupdate: the machine's own drives over the
// build's transport. Defined by each build (linux/, win/).
#pragma once

#include "tools/zvpupdate/Host.h"

CZvpUpdateHost& MachineHost();
