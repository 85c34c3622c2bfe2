// The transport contract over the SCSI generic transport, on system calls
// that answer like a Linux machine's generic nodes: drive E: of the
// contract's machine is /dev/sg5 with block device /dev/sr2, F: /dev/sg7
// with /dev/sr3 and so on, so that the list's order is the nodes' numeric
// order (sg11 after sg9) and the name shown is the block device's.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/linux/SgTransport.h"
#include "tests/device/TransportContract.h"
#include "tests/device/linux/FakeSgCalls.h"

namespace transport_contract {
namespace {

int NodeOf(char letter)
{
    return (letter - 'C') * 2 + 1;
}

class SgUnderTest {
public:
    static std::string DeviceName(char letter) { return "/dev/sr" + std::to_string(letter - 'C'); }

    explicit SgUnderTest(const std::vector<ContractDrive>& drives)
    {
        for (const ContractDrive& drive : drives)
            AttachDrive(drive);
        m_calls.answer = [this](const std::string& node, sg_io_hdr_t& request) { return Answer(node, request); };
        m_transport.reset(new CSgTransport(m_calls));
    }

    CTransport& Transport() { return *m_transport; }

    void DetachAllDrives() { m_calls.nodes.clear(); }

    void AttachDrive(const ContractDrive& wanted)
    {
        FakeSgNode node;
        node.block = "sr" + std::to_string(wanted.letter - 'C');
        node.canOpen = wanted.canOpen;
        node.address = "1:0:0:" + std::to_string(wanted.lun);
        node.reservedAnswers = false;
        m_calls.nodes[NodeOf(wanted.letter)] = node;
    }

    void AnswerNextPacket(const ContractAnswer& answer)
    {
        m_answers[m_transport->GetNodeName().GetString()].push_back(answer);
    }

    int PacketsReceived(char letter)
    {
        const std::string node = "/dev/sg" + std::to_string(NodeOf(letter));
        int count = 0;
        for (const FakeSgRequest& request : m_calls.requests) {
            if (request.node == node && request.reachedDrive)
                ++count;
        }
        return count;
    }

    // The generic driver reserves exactly the largest transfer and the
    // queue allows a little more, so the smaller is the reserved buffer.
    void SetAdapter(char letter, const CAdapterLimits* limits)
    {
        FakeSgNode& node = m_calls.nodes.at(NodeOf(letter));
        node.reservedAnswers = limits != nullptr;
        node.enforce = limits != nullptr;
        node.queue.clear();
        if (limits == nullptr)
            return;
        node.limits = *limits;
        node.reservedSize = static_cast<int>(limits->m_nMaximumTransferLength);
        node.queue["max_sectors_kb"] = std::to_string(limits->m_nMaximumTransferLength / 1024 + 1);
        node.queue["max_segments"] = std::to_string(limits->m_nMaximumPhysicalPages);
        node.queue["dma_alignment"] = std::to_string(limits->m_alignmentMask);
    }

    int TimeoutOfLastPacket() { return static_cast<int>(m_calls.requests.back().header.timeout / 1000); }

private:
    int Answer(const std::string& node, sg_io_hdr_t& request)
    {
        std::deque<ContractAnswer>& waiting = m_answers[node];
        if (waiting.empty())
            return 0;
        const ContractAnswer answer = waiting.front();
        waiting.pop_front();
        if (!answer.delivered) {
            errno = EIO;
            return -1;
        }
        if (answer.moved < request.dxfer_len)
            request.resid = static_cast<int>(request.dxfer_len - answer.moved);
        request.status = answer.status;
        const std::vector<uint8_t> sense = SenseBytes(answer);
        WriteSgSense(request, sense);
        if (!sense.empty())
            request.driver_status = 0x08;  // DRIVER_SENSE
        return 0;
    }

    CFakeSgCalls m_calls;
    std::map<std::string, std::deque<ContractAnswer>> m_answers;
    std::unique_ptr<CSgTransport> m_transport;
};

INSTANTIATE_TYPED_TEST_SUITE_P(ScsiGeneric, TransportContract, SgUnderTest);

}  // namespace
}  // namespace transport_contract
