// The update tests' machine: one simulated drive behind the one command
// device, the pauses of the readiness test recorded instead of waited for,
// and firmware files in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "catalogue/DriveInfo.h"
#include "catalogue/ZvpImage.h"
#include "device/CdCommand.h"
#include "device/OperationCodes.h"
#include "framework/Sleep.h"
#include "sim/SimTransport.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/catalogue/ZvpFixtures.h"

namespace update_test {

// The operation codes of the packets a transport received, in order.
inline std::vector<uint8_t> OpcodesSent(const CSimTransport& transport)
{
    std::vector<uint8_t> opcodes;
    for (const SimPacket& p : transport.Log())
        opcodes.push_back(p.Opcode());
    return opcodes;
}

// A pause the code asked for, and how many packets and media change
// notification requests had been sent by then.
struct Pause {
    unsigned milliseconds;
    size_t packetsBefore;
    int notificationsBefore;
};

class UpdateTest : public catalogue_test::TempFolderTest {
protected:
    explicit UpdateTest(const CSimDrive& drive = CSimDrive())
        : transport(std::vector<CSimDrive>{drive}), command(&transport)
    {
    }

    void SetUp() override
    {
        TempFolderTest::SetUp();
        s_current = this;
        g_pCommand = &command;
        AfxSetSleepHook(&RecordPause);
    }

    void TearDown() override
    {
        AfxSetSleepHook(nullptr);
        g_pCommand = nullptr;
        s_current = nullptr;
        TempFolderTest::TearDown();
    }

    CSimDrive& Drive() { return transport.Drive(0); }

    // The record that the scan would have made of the drive.
    CDriveInfo Record(int loadingMechanism = 1) const
    {
        CDriveInfo record;
        record.SetDeviceIndex(0);
        record.SetLoadingMechanism(loadingMechanism);
        return record;
    }

    // A full image of a file holding bytes, written to the temporary folder.
    CZvpImage* Image(const std::vector<uint8_t>& bytes, const char* name = "image.zvp") const
    {
        return new CZvpImage(CString(WriteFile(name, bytes).c_str()));
    }

    CSimTransport transport;
    CCdCommand command;
    std::vector<Pause> pauses;

private:
    static void RecordPause(unsigned milliseconds)
    {
        CSimTransport& transport = s_current->transport;
        s_current->pauses.push_back(
            {milliseconds, transport.Log().size(), transport.GetNotificationRequests()});
    }
    static inline UpdateTest* s_current = nullptr;
};

// Operation codes, as the log shows them.
constexpr uint8_t kTestUnitReady = scsi_op::kTestUnitReady;
constexpr uint8_t kPreventAllow = scsi_op::kPreventAllowMediumRemoval;
constexpr uint8_t kWriteBuffer = scsi_op::kWriteBuffer;
constexpr uint8_t kEventStatus = scsi_op::kGetEventStatusNotification;
constexpr uint8_t kModeSense = scsi_op::kModeSense10;

// A machine of its own for one case: its drives behind a command device that
// is g_pCommand while it lives.
class CaseMachine {
public:
    explicit CaseMachine(std::vector<CSimDrive> drives)
        : transport(std::move(drives)), command(&transport), m_previous(g_pCommand)
    {
        g_pCommand = &command;
    }
    ~CaseMachine() { g_pCommand = m_previous; }
    CaseMachine(const CaseMachine&) = delete;
    CaseMachine& operator=(const CaseMachine&) = delete;

    CSimTransport transport;
    CCdCommand command;

private:
    CCdCommand* m_previous;
};

}  // namespace update_test
