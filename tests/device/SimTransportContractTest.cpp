// The transport contract over the simulated drives, in both builds: the
// simulated transport must behave as the pass-through transport does.
#include <map>
#include <string>
#include <vector>

#include "sim/SimTransport.h"
#include "tests/device/TransportContract.h"

namespace transport_contract {
namespace {

// Runs the transport contract over simulated drives by mapping the contract's letters to positions
// in the simulated machine. Attaching a drive records the next position for its letter, and
// detaching all of them starts again at 0. Answers become faults planted in the current drive
// before the packet is sent, while packet counts and time-outs are read back from the transport's
// log afterwards. Asking for the drive of a letter that is not attached throws std::out_of_range.
class SimUnderTest {
public:
    static std::string DeviceName(char letter) { return std::string(1, letter) + ":"; }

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
        SimFault fault;
        fault.opcode = answer.opcode;
        // Faults are numbered per opcode, so one more than the count so far hits the next such
        // command: after two TEST UNIT READY packets the fault is set for the third. Packets with
        // other opcodes in between do not use it up.
        fault.occurrence = drive.GetCommandCount(fault.opcode) + 1;
        if (answer.moved != ContractAnswer::kAllMoved) {
            fault.kind = SimFaultKind::Cut;
            fault.moved = answer.moved;
            drive.AddFault(fault);
            return;
        }
        if (answer.delivered && !answer.withSense && answer.status == scsi_status::kGood)
            return;  // the drive completes the packet anyway
        // The order matters: an undelivered answer is NoSense whatever its other fields say, and
        // sense data outranks a bare status. BUSY without sense becomes Status with 08h.
        fault.kind = !answer.delivered  ? SimFaultKind::NoSense
                     : answer.withSense ? SimFaultKind::Sense
                                        : SimFaultKind::Status;
        fault.sense = {answer.key, answer.asc, answer.ascq};
        fault.status = answer.status;
        // The format belongs to the drive, not to the fault, so it stays until the next answer
        // that has sense data.
        if (answer.withSense)
            drive.descriptorSense = answer.descriptor;
        drive.AddFault(fault);
    }

    // Every packet that reached the drive, whatever it was.
    int PacketsReceived(char letter)
    {
        const std::string name = std::string(1, letter) + ":";
        int count = 0;
        for (const SimPacket& packet : m_transport.Log()) {
            if (packet.device == name && packet.end != SimPacketEnd::NotSent)
                ++count;
        }
        return count;
    }

    void SetAdapter(char letter, const CAdapterLimits* limits)
    {
        CSimDrive& drive = DriveOf(letter);
        if (limits != nullptr)
            drive.adapter = *limits;
        else
            drive.adapter.reset();
    }
    // Needs at least one packet in the log, since back() on an empty one is undefined.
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
