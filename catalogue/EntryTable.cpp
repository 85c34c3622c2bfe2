// The drives and present firmware that this program updates. Both rows lead
// the RX-318K-P from its two families of present firmware to the same file
// and new firmware; the download control byte is 0x40 for both.
#include "catalogue/Entry.h"

const ENTRY_ROW g_entryTable[] = {
    {"KELM", "RX-318K-P", "D.A?", "RX-318K-P_DAD.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {"KELM", "RX-318K-P", "0.9A", "RX-318K-P_DAD.ZVP", "KELM", "RX-318K-P", "DAD", 0, 1},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};
