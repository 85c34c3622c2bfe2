// What every CTransport promises the command device, written once and run
// over each transport: the device list and its order, selection and
// opening, each packet's result and the record it leaves, the time-out, the
// rescan and the names. A transport is tested through a small "machine under
// test" that builds a machine of drives around it, as its test instantiation
// defines:
//
//   static std::string DeviceName(char letter);  // the name the transport shows
//                                                // for the drive at that letter
//   explicit Machine(const std::vector<ContractDrive>& drives);  // scanned at once
//   CTransport& Transport();
//   void DetachAllDrives();               // the machine loses its drives (the list
//   void AttachDrive(const ContractDrive&);   // follows at the next rescan)
//   void AnswerNextPacket(const ContractAnswer&);  // how the current drive ends
//                                                  // the next packet
//   int PacketsReceived(char letter);     // packets that reached that drive
//   int TimeoutOfLastPacket();            // seconds the last of them carried
//   void SetAdapter(char letter, const CAdapterLimits* limits);  // what the
//                                         // adapter of that drive reports; null: nothing
//
// Without an answer given, a drive completes every packet without sense data,
// moving all of its data. The adapter refuses a request it cannot carry
// (CAdapterLimits::Carries) as a whole.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device/CommandOutcome.h"
#include "device/Transport.h"
#include "tests/device/ScsiStatusCodes.h"
#include "tests/device/SenseBytes.h"

namespace transport_contract {

// A drive of the machine. The transport lists the drives in letter order;
// the letter stands for the drive in the machine, the transport names it
// as its machine does (Machine::DeviceName).
struct ContractDrive {
    char letter = 'E';
    bool canOpen = true;
    uint8_t lun = 0;
};

// How a drive ends one packet.
struct ContractAnswer {
    bool delivered = true;    // false: the request fails as a whole, nothing comes back
    uint8_t status = scsi_status::kGood;  // the SCSI status it ends with
    bool withSense = false;   // sense data comes back with the status
    bool descriptor = false;  // in descriptor format (72h), not fixed (70h)
    uint8_t key = 0;          // fixed format: sense byte 2 whole, flags included
    uint8_t asc = 0;
    uint8_t ascq = 0;
    uint8_t opcode = 0x00;    // the packet it is for (TEST UNIT READY unless said)
    uint32_t moved = kAllMoved;  // data bytes that move; with GOOD
    static constexpr uint32_t kAllMoved = 0xFFFFFFFFu;
};

// GOOD after only moved bytes of the packet's data phase.
inline ContractAnswer CutAfter(uint8_t opcode, uint32_t moved)
{
    ContractAnswer answer;
    answer.opcode = opcode;
    answer.moved = moved;
    return answer;
}

inline ContractAnswer Refusal(uint8_t key, uint8_t asc, uint8_t ascq,
                              uint8_t status = scsi_status::kCheckCondition)
{
    ContractAnswer answer;
    answer.status = status;
    answer.withSense = true;
    answer.key = key;
    answer.asc = asc;
    answer.ascq = ascq;
    return answer;
}

inline ContractAnswer DescriptorRefusal(uint8_t key, uint8_t asc, uint8_t ascq,
                                        uint8_t status = scsi_status::kCheckCondition)
{
    ContractAnswer answer = Refusal(key, asc, ascq, status);
    answer.descriptor = true;
    return answer;
}

// A status without sense data.
inline ContractAnswer StatusAlone(uint8_t status)
{
    ContractAnswer answer;
    answer.status = status;
    return answer;
}

inline ContractAnswer FailureAsAWhole()
{
    ContractAnswer answer;
    answer.delivered = false;
    return answer;
}

// The sense bytes of an answer as a drive sends them (SPC): fixed format,
// response code 70h, additional length 10; or descriptor format, response
// code 72h, the key alone in byte 1, no descriptors; none without sense.
inline std::vector<uint8_t> SenseBytes(const ContractAnswer& answer)
{
    if (!answer.withSense)
        return {};
    if (answer.descriptor)
        return {0x72, static_cast<uint8_t>(answer.key & 0x0F), answer.asc, answer.ascq, 0, 0, 0, 0};
    return FixedSense(answer.key, answer.asc, answer.ascq);
}

// The record holds the first 14 bytes of sense, zero beyond them, and the
// three values given.
inline void ExpectRecord(const CCdCommandError& record, const std::vector<uint8_t>& sense, uint8_t key,
                         uint8_t asc, uint8_t ascq, const std::string& what)
{
    uint8_t expected[CCdCommandError::kSenseLength] = {};
    if (!sense.empty())
        std::memcpy(expected, sense.data(), std::min(sense.size(), sizeof expected));
    EXPECT_EQ(std::vector<uint8_t>(record.m_senseData, record.m_senseData + sizeof expected),
              std::vector<uint8_t>(expected, expected + sizeof expected))
        << what;
    EXPECT_EQ(record.m_senseKey, key) << what;
    EXPECT_EQ(record.m_asc, asc) << what;
    EXPECT_EQ(record.m_ascq, ascq) << what;
}

const uint8_t kTestUnitReady[6] = {};
const uint8_t kInquiry[6] = {0x12, 0, 0, 0, 36, 0};
// WRITE BUFFER mode 6, buffer id 0, 512 bytes.
const uint8_t kWriteBlock[12] = {0x3B, 0x06, 0, 0, 0, 0, 0x00, 0x02, 0x00, 0, 0, 0};
constexpr uint32_t kBlockLength = 512;

template <typename Machine>
class TransportContract : public ::testing::Test {
protected:
    void Build(const std::vector<ContractDrive>& drives) { m_machine.reset(new Machine(drives)); }
    Machine& Under() { return *m_machine; }
    CTransport& Transport() { return m_machine->Transport(); }
    CString Name() { return Transport().GetDeviceName(); }
    static std::string NameOf(char letter) { return Machine::DeviceName(letter); }
    BOOL Send() { return Transport().ExecutePacket(kDataNone, kTestUnitReady, 6, nullptr, 0); }

    // Leaves a record that is not all zero: a refusal on the current drive.
    void LeaveRefusalRecord(uint8_t key = 0x06, uint8_t asc = 0x29)
    {
        Under().AnswerNextPacket(Refusal(key, asc, 0x00));
        ASSERT_FALSE(Send());
        ASSERT_EQ(Transport().GetCommandError().m_senseKey, key);
    }

private:
    std::unique_ptr<Machine> m_machine;
};

TYPED_TEST_SUITE_P(TransportContract);

TYPED_TEST_P(TransportContract, ListsEveryDriveWithTheFirstCurrentAndNoneOpen)
{
    this->Build({{'E', true, 0}, {'F', true, 2}, {'G', true, 1}});
    CTransport& t = this->Transport();
    EXPECT_EQ(t.GetDeviceCount(), 3);
    EXPECT_STREQ(this->Name(), this->NameOf('E').c_str());
    EXPECT_EQ(t.GetLun(), 0);
    EXPECT_TRUE(IsAllZero(t.GetCommandError())) << "all zero before any packet";

    // Current, but not open: a packet fails as a whole.
    EXPECT_FALSE(this->Send());
    EXPECT_TRUE(IsAllZero(t.GetCommandError()));
    EXPECT_EQ(this->Under().PacketsReceived('E'), 0);
    EXPECT_TRUE(t.DisableMediaChangeNotification()) << "needs no open device";
}

TYPED_TEST_P(TransportContract, SelectionMakesCurrentOpensAndSendsThere)
{
    this->Build({{'E', true, 0}, {'F', true, 2}, {'G', true, 1}});
    CTransport& t = this->Transport();
    ASSERT_TRUE(t.SelectDevice(1));
    EXPECT_STREQ(this->Name(), this->NameOf('F').c_str());
    EXPECT_EQ(t.GetLun(), 2);
    EXPECT_TRUE(this->Send());
    EXPECT_EQ(this->Under().PacketsReceived('F'), 1);
    EXPECT_EQ(this->Under().PacketsReceived('E'), 0);

    ASSERT_TRUE(t.SelectDevice(2));
    EXPECT_STREQ(this->Name(), this->NameOf('G').c_str());
    EXPECT_EQ(t.GetLun(), 1);
    EXPECT_TRUE(this->Send());
    EXPECT_EQ(this->Under().PacketsReceived('G'), 1);
    EXPECT_EQ(this->Under().PacketsReceived('F'), 1);
}

TYPED_TEST_P(TransportContract, IndexAtOrPastTheCountChangesNothing)
{
    this->Build({{'E', true, 0}, {'F', true, 2}});
    CTransport& t = this->Transport();
    ASSERT_TRUE(t.SelectDevice(1));
    for (uint32_t index : {2u, 3u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        EXPECT_FALSE(t.SelectDevice(index)) << index;
        EXPECT_STREQ(this->Name(), this->NameOf('F').c_str()) << index;
        EXPECT_EQ(t.GetLun(), 2) << index;
    }
    EXPECT_TRUE(this->Send()) << "F: is still open";
    EXPECT_EQ(this->Under().PacketsReceived('F'), 1);
}

TYPED_TEST_P(TransportContract, DriveThatCannotBeOpenedStaysCurrentAndFailsEveryPacket)
{
    this->Build({{'E', true, 0}, {'F', false, 0}});
    CTransport& t = this->Transport();
    ASSERT_TRUE(t.SelectDevice(0));
    this->LeaveRefusalRecord();
    EXPECT_FALSE(t.SelectDevice(1));
    EXPECT_STREQ(this->Name(), this->NameOf('F').c_str());
    EXPECT_FALSE(this->Send());
    EXPECT_TRUE(IsAllZero(t.GetCommandError())) << "a request that fails as a whole";
    EXPECT_EQ(this->Under().PacketsReceived('F'), 0);
    EXPECT_FALSE(t.DisableMediaChangeNotification());

    ASSERT_TRUE(t.SelectDevice(0));
    EXPECT_TRUE(this->Send());
}

TYPED_TEST_P(TransportContract, EachPacketRewritesTheRecordByItsStatusAndSense)
{
    using namespace scsi_status;
    struct Case {
        const char* name;
        ContractAnswer answer;
        BOOL result;
        uint8_t key, asc, ascq;  // of the record afterwards
    };
    const Case cases[] = {
        {"GOOD", StatusAlone(kGood), TRUE, 0, 0, 0},
        {"CONDITION MET", StatusAlone(kConditionMet), TRUE, 0, 0, 0},
        {"the request fails as a whole", FailureAsAWhole(), FALSE, 0, 0, 0},
        {"CHECK CONDITION without sense data", StatusAlone(kCheckCondition), FALSE, 0, 0, 0},
        {"BUSY", StatusAlone(kBusy), FALSE, 0, 0, 0},
        {"RESERVATION CONFLICT", StatusAlone(kReservationConflict), FALSE, 0, 0, 0},
        {"TASK SET FULL", StatusAlone(kTaskSetFull), FALSE, 0, 0, 0},
        {"NOT READY, medium not present", Refusal(0x02, 0x3A, 0x01), FALSE, 0x02, 0x3A, 0x01},
        {"ILLEGAL REQUEST with ILI", Refusal(0x25, 0x24, 0x00), FALSE, 0x25, 0x24, 0x00},
        {"ILI alone, no sense key", Refusal(0x20, 0x00, 0x00), FALSE, 0x20, 0x00, 0x00},
        {"GOOD with sense data whose key byte is 0", Refusal(0x00, 0x5D, 0x00, kGood), TRUE, 0x00, 0x5D, 0x00},
        {"CHECK CONDITION, sense without a key", Refusal(0x00, 0x5D, 0x00), FALSE, 0x00, 0x5D, 0x00},
        {"BUSY with sense data", Refusal(0x02, 0x04, 0x01, kBusy), FALSE, 0x02, 0x04, 0x01},
        {"CONDITION MET with a sense key", Refusal(0x02, 0x3A, 0x00, kConditionMet), FALSE, 0x02, 0x3A, 0x00},
        {"descriptor format", DescriptorRefusal(0x05, 0x24, 0x00), FALSE, 0x05, 0x24, 0x00},
        {"descriptor format, unit attention", DescriptorRefusal(0x06, 0x28, 0x00), FALSE, 0x06, 0x28, 0x00},
        {"descriptor format, GOOD without a key", DescriptorRefusal(0x00, 0x5D, 0x01, kGood), TRUE, 0x00, 0x5D,
         0x01},
    };
    this->Build({{'E', true, 0}});
    CTransport& t = this->Transport();
    ASSERT_TRUE(t.SelectDevice(0));
    for (const Case& c : cases) {
        this->LeaveRefusalRecord();  // what must not show through
        this->Under().AnswerNextPacket(c.answer);
        EXPECT_EQ(this->Send(), c.result) << c.name;
        ExpectRecord(t.GetCommandError(), SenseBytes(c.answer), c.key, c.asc, c.ascq, c.name);
    }
}

TYPED_TEST_P(TransportContract, WithoutADeviceListEveryPacketFailsAndTheRecordStays)
{
    this->Build({{'E', true, 0}});
    CTransport& t = this->Transport();
    ASSERT_TRUE(t.SelectDevice(0));
    this->LeaveRefusalRecord(0x02, 0x3A);
    this->Under().DetachAllDrives();
    EXPECT_FALSE(t.RescanDevices());
    EXPECT_EQ(t.GetDeviceCount(), 0);
    EXPECT_STREQ(this->Name(), "");
    EXPECT_EQ(t.GetLun(), 0);
    EXPECT_FALSE(t.SelectDevice(0));
    EXPECT_FALSE(this->Send());
    EXPECT_EQ(t.GetCommandError().m_senseKey, 0x02) << "the previous packet's record";
    EXPECT_EQ(t.GetCommandError().m_asc, 0x3A);
    EXPECT_FALSE(t.DisableMediaChangeNotification());

    TypeParam empty(std::vector<ContractDrive>{});
    EXPECT_EQ(empty.Transport().GetDeviceCount(), 0);
    EXPECT_FALSE(empty.Transport().RescanDevices());
    EXPECT_FALSE(empty.Transport().ExecutePacket(kDataNone, kTestUnitReady, 6, nullptr, 0));
    EXPECT_TRUE(IsAllZero(empty.Transport().GetCommandError()));
}

TYPED_TEST_P(TransportContract, RescanFollowsTheMachine)
{
    this->Build({{'E', true, 0}, {'F', true, 0}});
    CTransport& t = this->Transport();
    ASSERT_TRUE(t.SelectDevice(1));
    this->Under().DetachAllDrives();
    this->Under().AttachDrive({'G', true, 3});
    this->Under().AttachDrive({'H', true, 0});
    EXPECT_TRUE(t.RescanDevices());
    EXPECT_EQ(t.GetDeviceCount(), 2);
    EXPECT_STREQ(this->Name(), this->NameOf('G').c_str()) << "the first is current";
    EXPECT_EQ(t.GetLun(), 3);
    EXPECT_FALSE(this->Send()) << "and none is open";
    EXPECT_TRUE(IsAllZero(t.GetCommandError()));
    EXPECT_EQ(this->Under().PacketsReceived('G'), 0);

    ASSERT_TRUE(t.SelectDevice(1));
    EXPECT_STREQ(this->Name(), this->NameOf('H').c_str());
    EXPECT_TRUE(this->Send());
    EXPECT_EQ(this->Under().PacketsReceived('H'), 1);
}

TYPED_TEST_P(TransportContract, EachPacketCarriesTheTimeoutInForce)
{
    this->Build({{'E', true, 0}});
    CTransport& t = this->Transport();
    ASSERT_TRUE(t.SelectDevice(0));
    const int timeouts[] = {10, 90, 10, 1};
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0)
            t.SetTimeout(timeouts[i]);
        EXPECT_TRUE(this->Send());
        EXPECT_EQ(this->Under().TimeoutOfLastPacket(), timeouts[i]) << i;
    }
}

TYPED_TEST_P(TransportContract, DataInReportsTheBytesThatArrived)
{
    this->Build({{'E', true, 0}});
    CTransport& t = this->Transport();
    ASSERT_TRUE(t.SelectDevice(0));
    uint8_t answer[36];
    for (const uint32_t moved : {36u, 35u, 12u, 1u, 0u}) {
        if (moved != 36)
            this->Under().AnswerNextPacket(CutAfter(kInquiry[0], moved));
        EXPECT_TRUE(t.ExecutePacket(kDataIn, kInquiry, 6, answer, sizeof answer))
            << moved << ": an answer cut short is no refusal";
        EXPECT_EQ(t.GetTransferredLength(), moved);
        EXPECT_TRUE(IsAllZero(t.GetCommandError())) << moved;
    }
    EXPECT_TRUE(this->Send());
    EXPECT_EQ(t.GetTransferredLength(), 0u) << "no data phase";
    ASSERT_TRUE(t.ExecutePacket(kDataIn, kInquiry, 6, answer, sizeof answer));
    this->Under().AnswerNextPacket(FailureAsAWhole());
    EXPECT_FALSE(this->Send());
    EXPECT_EQ(t.GetTransferredLength(), 0u) << "a request that failed as a whole";
}

TYPED_TEST_P(TransportContract, DataOutThatDidNotAllMoveIsARefusal)
{
    this->Build({{'E', true, 0}});
    CTransport& t = this->Transport();
    ASSERT_TRUE(t.SelectDevice(0));
    std::vector<uint8_t> block(kBlockLength, 0xA5);
    struct Case {
        uint32_t moved;
        BOOL result;
    };
    const Case cases[] = {{kBlockLength, TRUE}, {kBlockLength - 1, FALSE}, {kBlockLength / 2, FALSE}, {0, FALSE}};
    for (const Case& c : cases) {
        this->LeaveRefusalRecord();  // what must not show through
        this->Under().AnswerNextPacket(CutAfter(kWriteBlock[0], c.moved));
        EXPECT_EQ(t.ExecutePacket(kDataOut, kWriteBlock, 12, block.data(), kBlockLength), c.result) << c.moved;
        EXPECT_EQ(t.GetTransferredLength(), c.moved);
        EXPECT_TRUE(IsAllZero(t.GetCommandError())) << c.moved << ": the sense as received, none";
    }
}

TYPED_TEST_P(TransportContract, AdapterLimitsOfTheOpenDevice)
{
    this->Build({{'E', true, 0}, {'F', true, 0}});
    CTransport& t = this->Transport();
    CAdapterLimits limits;
    limits.m_nMaximumTransferLength = 0x10000;
    limits.m_nMaximumPhysicalPages = 17;
    limits.m_alignmentMask = 3;
    this->Under().SetAdapter('F', &limits);

    CAdapterLimits read;
    read.m_nMaximumTransferLength = 77;
    EXPECT_FALSE(t.GetAdapterLimits(read)) << "no device open";
    ASSERT_TRUE(t.SelectDevice(0));
    EXPECT_FALSE(t.GetAdapterLimits(read)) << "E:'s adapter reports nothing";
    EXPECT_EQ(read.m_nMaximumTransferLength, 77u) << "left as it was";
    ASSERT_TRUE(t.SelectDevice(1));
    ASSERT_TRUE(t.GetAdapterLimits(read));
    EXPECT_EQ(read.m_nMaximumTransferLength, 0x10000u);
    EXPECT_EQ(read.m_nMaximumPhysicalPages, 17u);
    EXPECT_EQ(read.m_alignmentMask, 3u);

    // What the adapter cannot carry never reaches the drive.
    std::vector<uint8_t> buffer(0x20000 + 8);
    uint8_t* aligned = buffer.data() + (4 - reinterpret_cast<uintptr_t>(buffer.data()) % 4) % 4;
    const int before = this->Under().PacketsReceived('F');
    EXPECT_TRUE(t.ExecutePacket(kDataIn, kInquiry, 6, aligned, 36));
    EXPECT_FALSE(t.ExecutePacket(kDataIn, kInquiry, 6, aligned + 1, 36)) << "misaligned";
    EXPECT_TRUE(IsAllZero(t.GetCommandError()));
    EXPECT_FALSE(t.ExecutePacket(kDataIn, kInquiry, 6, aligned, 0x10001)) << "longer than a request";
    EXPECT_TRUE(t.ExecutePacket(kDataIn, kInquiry, 6, aligned, 0x10000));
    EXPECT_EQ(this->Under().PacketsReceived('F'), before + 2);
}

REGISTER_TYPED_TEST_SUITE_P(TransportContract, ListsEveryDriveWithTheFirstCurrentAndNoneOpen,
                            SelectionMakesCurrentOpensAndSendsThere, IndexAtOrPastTheCountChangesNothing,
                            DriveThatCannotBeOpenedStaysCurrentAndFailsEveryPacket,
                            EachPacketRewritesTheRecordByItsStatusAndSense,
                            WithoutADeviceListEveryPacketFailsAndTheRecordStays,
                            RescanFollowsTheMachine, EachPacketCarriesTheTimeoutInForce,
                            DataInReportsTheBytesThatArrived, DataOutThatDidNotAllMoveIsARefusal,
                            AdapterLimitsOfTheOpenDevice);

}  // namespace transport_contract
