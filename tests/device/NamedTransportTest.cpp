// The native build binds every transport name but Linux's "SG_IO" to the
// transport without devices ("SG_IO" is tested with the SCSI generic
// transport); the Windows build's "SPTI" is tested with the pass-through
// transport.
#include <gtest/gtest.h>

#include <cstring>

#include "device/CdCommand.h"

namespace {

TEST(NamedTransport, OtherNamesHaveNoDevicesInTheNativeBuild)
{
    for (const char* name : {"SPTI", "spti", "ASPI", ""}) {
        CCdCommand command{CString(name)};
        EXPECT_EQ(command.GetDeviceCount(), 0) << name;
        EXPECT_FALSE(command.SelectDevice(0)) << name;
        EXPECT_TRUE(command.GetDeviceName().IsEmpty()) << name;
        try {
            command.TestUnitReady();
            ADD_FAILURE() << name << ": a command without a device must throw";
        } catch (const CCdCommandError& e) {
            const CCdCommandError zero;
            EXPECT_EQ(std::memcmp(&e, &zero, sizeof e), 0) << name;
        }
    }
}

}  // namespace
