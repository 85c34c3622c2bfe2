// zvpupdate: the firmware update from a terminal, on the machine's drives.
#include "tools/zvpupdate/MachineHost.h"
#include "tools/zvpupdate/ZvpUpdate.h"

int main(int argc, char** argv)
{
    return RunZvpUpdate(std::vector<std::string>(argv + 1, argv + argc), MachineHost());
}
