// On Linux the name "SG_IO", compared case-sensitively, binds the command
// device to the one SCSI generic transport of the process.
#include <gtest/gtest.h>

#include "device/CdCommand.h"
#include "device/linux/SgTransport.h"

namespace {

TEST(SgNamedTransport, SgIoBindsTheProcessesGenericTransport)
{
    CSgTransport& transport = *GetSgTransport();
    const int before = transport.m_nTimeout;
    {
        CCdCommand command{CString("SG_IO")};
        command.SetTimeout(77);
        EXPECT_EQ(transport.m_nTimeout, 77) << "the command device reaches this transport";
        EXPECT_EQ(command.GetDeviceCount(), transport.GetDeviceCount());
    }
    for (const char* other : {"sg_io", "SG_IO ", "SPTI", ""}) {
        CCdCommand command{CString(other)};
        command.SetTimeout(55);
        EXPECT_EQ(transport.m_nTimeout, 77) << other;
        EXPECT_EQ(command.GetDeviceCount(), 0) << other;
    }
    transport.SetTimeout(before);
}

}  // namespace
