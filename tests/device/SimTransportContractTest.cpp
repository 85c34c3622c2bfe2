// The transport contract over the simulated drives, in both builds: the
// simulated transport must behave as the pass-through transport does.
#include <map>
#include <vector>

#include "sim/SimTransport.h"
#include "tests/device/TransportContract.h"

namespace transport_contract {
namespace {

class SimUnderTest {
public:
    explicit SimUnderTest(const std::vector<ContractDrive>& drives) : m_transport(Drives(drives))
    {
        for (const ContractDrive& drive : drives)
            m_machineIndex[drive.letter] = m_attached++;
    }

    CTransport& Transport() { return m_transport; }

    void DetachAllDrives()
    {
        m_transport.DetachAllDrives();
        m_machineIndex.clear();
        m_attached = 0;
    }

    void AttachDrive(const ContractDrive& drive)
    {
        m_transport.AttachDrive(MakeDrive(drive));
        m_machineIndex[drive.letter] = m_attached++;
    }

    void AnswerNextPacket(const ContractAnswer& answer)
    {
        CSimDrive& drive = DriveOf(m_transport.GetDeviceName().GetAt(0));
        if (answer.delivered && !answer.withSense && answer.status == scsi_status::kGood)
            return;  // the drive completes the packet anyway
        SimFault fault;
        fault.opcode = kTestUnitReady[0];
        fault.occurrence = drive.GetCommandCount(fault.opcode) + 1;
        fault.kind = !answer.delivered  ? SimFaultKind::NoSense
                     : answer.withSense ? SimFaultKind::Sense
                                        : SimFaultKind::Status;
        fault.sense = {answer.key, answer.asc, answer.ascq};
        fault.status = answer.status;
        if (answer.withSense)
            drive.descriptorSense = answer.descriptor;
        drive.AddFault(fault);
    }

    int PacketsReceived(char letter) { return DriveOf(letter).GetCommandCount(kTestUnitReady[0]); }
    int TimeoutOfLastPacket() { return m_transport.Log().back().timeout; }

private:
    // A drive with a disc loaded, so that TEST UNIT READY completes.
    static CSimDrive MakeDrive(const ContractDrive& wanted)
    {
        CSimDrive drive;
        drive.name.Format("%c:", wanted.letter);
        drive.canOpen = wanted.canOpen;
        drive.lun = wanted.lun;
        drive.SetMedium({true, false});
        return drive;
    }

    static std::vector<CSimDrive> Drives(const std::vector<ContractDrive>& wanted)
    {
        std::vector<CSimDrive> drives;
        for (const ContractDrive& one : wanted)
            drives.push_back(MakeDrive(one));
        return drives;
    }

    CSimDrive& DriveOf(char letter) { return m_transport.Drive(m_machineIndex.at(letter)); }

    CSimTransport m_transport;
    std::map<char, int> m_machineIndex;
    int m_attached = 0;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Simulated, TransportContract, SimUnderTest);

}  // namespace
}  // namespace transport_contract
