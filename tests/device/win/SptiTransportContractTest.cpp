// The transport contract over the pass-through transport, under Wine, on
// device calls that answer like the machine's drives: every pass-through
// request is answered as the contract's machine says, through the request's
// status and sense buffer.
#include <windows.h>
#include <winioctl.h>
#include <ntddscsi.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/win/SptiTransport.h"
#include "tests/device/TransportContract.h"
#include "tests/device/win/FakeDeviceCalls.h"

namespace transport_contract {
namespace {

class SptiUnderTest {
public:
    static std::string DeviceName(char letter) { return std::string(1, letter) + ":"; }

    explicit SptiUnderTest(const std::vector<ContractDrive>& drives)
    {
        for (const ContractDrive& drive : drives)
            AttachDrive(drive);
        m_calls.answer = [this](const std::string& path, PassThroughRequest& request) {
            return Answer(path, request);
        };
        m_transport.reset(new CSptiTransport(m_calls));
    }

    CTransport& Transport() { return *m_transport; }

    void DetachAllDrives() { m_calls.drives.clear(); }

    void AttachDrive(const ContractDrive& wanted)
    {
        FakeDrive drive;
        drive.type = DRIVE_CDROM;
        drive.canOpen = wanted.canOpen;
        drive.lun = wanted.lun;
        m_calls.drives[wanted.letter] = drive;
    }

    void AnswerNextPacket(const ContractAnswer& answer)
    {
        m_answers[m_transport->GetDeviceName().GetAt(0)].push_back(answer);
    }

    int PacketsReceived(char letter)
    {
        const std::string path = std::string("\\\\.\\") + letter + ":";
        int count = 0;
        for (const FakeControl& control : m_calls.controls) {
            if (control.code == IOCTL_SCSI_PASS_THROUGH_DIRECT && control.path == path && control.reachedDrive)
                ++count;
        }
        return count;
    }

    void SetAdapter(char letter, const CAdapterLimits* limits)
    {
        FakeDrive& drive = m_calls.drives.at(letter);
        drive.capabilitiesAnswer = limits != nullptr;
        if (limits != nullptr)
            drive.capabilities = FakeCapabilities(limits->m_nMaximumTransferLength,
                                                  limits->m_nMaximumPhysicalPages, limits->m_alignmentMask);
    }

    int TimeoutOfLastPacket() { return static_cast<int>(m_calls.requests.back().TimeOutValue); }

private:
    // The drive at the request's path ends it with the next answer given for
    // it, or completes it.
    BOOL Answer(const std::string& path, PassThroughRequest& request)
    {
        std::deque<ContractAnswer>& waiting = m_answers[path.at(4)];
        if (waiting.empty())
            return TRUE;
        const ContractAnswer answer = waiting.front();
        waiting.pop_front();
        if (!answer.delivered)
            return FALSE;
        // The driver writes back how much of the data phase moved.
        if (answer.moved < request.DataTransferLength)
            request.DataTransferLength = answer.moved;
        request.ScsiStatus = answer.status;
        WriteSense(request, SenseBytes(answer));
        return TRUE;
    }

    CFakeDeviceCalls m_calls;
    std::map<char, std::deque<ContractAnswer>> m_answers;
    std::unique_ptr<CSptiTransport> m_transport;
};

INSTANTIATE_TYPED_TEST_SUITE_P(PassThrough, TransportContract, SptiUnderTest);

}  // namespace
}  // namespace transport_contract
