/*
 * Runs commands against an in-memory drive whose medium state, pending unit attention and injected
 * faults decide how each one ends. Execute wraps the packet in a SimCommand, and Respond counts
 * it, then looks for a fault, then for a unit attention, and only then lets Answer dispatch on the
 * operation code. Answer reports a refusal through its SimSense argument, which Respond turns into
 * CHECK CONDITION and sense bytes. The disc and tray calls here go through ChangeMedium, which
 * raises a unit attention when the state changes.
 */
#include "sim/SimDrive.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "device/Transport.h"
#include "sim/SimCommand.h"

namespace {

// Fixed-format sense data (SPC): response code 0x70, current error.
constexpr size_t kFixedSenseLength = 18;
constexpr uint8_t kFixedSenseCurrent = 0x70;
// The field counts the bytes that follow byte 7, so 18 bytes in all give 10.
constexpr uint8_t kFixedSenseAdditionalLength = kFixedSenseLength - 8;
constexpr size_t kSenseKeyOffset = 2;
constexpr size_t kAdditionalLengthOffset = 7;
constexpr size_t kAscOffset = 12;
constexpr size_t kAscqOffset = 13;
static_assert(kAscqOffset < kFixedSenseLength, "ASC and ASCQ lie inside the fixed format");

// Descriptor-format sense data (SPC): response code 0x72, the key alone in byte 1.
constexpr uint8_t kDescriptorSenseCurrent = 0x72;
// Drops the flag bits: a byte 2 of 0x20 becomes key 0, and 0x25 becomes 5.
constexpr uint8_t kDescriptorKeyMask = 0x0F;

constexpr uint8_t kMediumChanged = 0x28;  // NOT READY TO READY CHANGE, MEDIUM MAY HAVE CHANGED

// MMC lets these report status without first reporting a unit attention, so
// that a host can find out what happened before it clears the condition.
bool IsExemptFromUnitAttention(uint8_t opcode)
{
    return opcode == scsi_op::kInquiry || opcode == scsi_op::kGetConfiguration ||
           opcode == scsi_op::kGetEventStatusNotification;
}

}  // namespace

std::vector<uint8_t> SimSense::Bytes() const
{
    std::vector<uint8_t> bytes(kFixedSenseLength, 0);
    bytes[0] = kFixedSenseCurrent;
    bytes[kSenseKeyOffset] = key;
    bytes[kAdditionalLengthOffset] = kFixedSenseAdditionalLength;
    bytes[kAscOffset] = asc;
    bytes[kAscqOffset] = ascq;
    return bytes;
}

std::vector<uint8_t> SimSense::DescriptorBytes() const
{
    // Response code, key, ASC, ASCQ, three reserved bytes, additional length 0.
    return {kDescriptorSenseCurrent, static_cast<uint8_t>(key & kDescriptorKeyMask), asc, ascq, 0, 0, 0, 0};
}

CSimDrive::CSimDrive()
{
    standardIdentity = {"KELM", "RX-318K-P", "D.AB"};
    // Both INQUIRY forms start out alike; they are separate copies, so changing one leaves the
    // other.
    vendorIdentity = standardIdentity;
}

void CSimDrive::InsertDisc()
{
    ChangeMedium({true, m_medium.trayOpen});
}

void CSimDrive::RemoveDisc()
{
    ChangeMedium({false, m_medium.trayOpen});
}

void CSimDrive::OpenTray()
{
    ChangeMedium({m_medium.discPresent, true});
}

void CSimDrive::CloseTray()
{
    ChangeMedium({m_medium.discPresent, false});
}

void CSimDrive::ChangeMedium(SimMedium medium)
{
    if (medium.discPresent == m_medium.discPresent && medium.trayOpen == m_medium.trayOpen)
        return;
    m_medium = medium;
    SetUnitAttention(kMediumChanged, 0x00);
}

// There is one slot: a new condition replaces one not yet reported.
void CSimDrive::SetUnitAttention(uint8_t asc, uint8_t ascq)
{
    m_unitAttentionPending = true;
    m_unitAttentionAsc = asc;
    m_unitAttentionAscq = ascq;
}

int CSimDrive::GetCommandCount(uint8_t opcode) const
{
    return m_commandCounts[opcode];
}

// Walks the faults in the order they were added and returns a pointer into m_faults, valid until
// the vector changes. Occurrence 0 matches every count, so such an entry hides later ones for the
// same opcode.
const SimFault* CSimDrive::FindFault(uint8_t opcode, int occurrence) const
{
    for (const SimFault& fault : m_faults) {
        if (fault.opcode == opcode && (fault.occurrence == occurrence || fault.occurrence == 0))
            return &fault;
    }
    return nullptr;
}

std::vector<uint8_t> CSimDrive::SenseBytes(const SimSense& sense) const
{
    return descriptorSense ? sense.DescriptorBytes() : sense.Bytes();
}

SimOutcome CSimDrive::Execute(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                              uint32_t length)
{
    SimCommand command(direction, packet, packetLength, buffer, length);
    // The loader's count before and after the command shows whether this command made it take
    // firmware; only then is the save time added.
    const int takenBefore = m_loader.GetFirmwareTaken();
    SimOutcome outcome = Respond(command);
    long long pause = commandMicroseconds;
    // With commandMicroseconds 500 and saveMilliseconds 20 the pause is 20500 microseconds. The LL
    // factor keeps the product from being computed in int.
    if (m_loader.GetFirmwareTaken() != takenBefore)
        pause += 1000LL * saveMilliseconds;
    if (pause > 0) {
        // Measured instead of taken from pause, because sleep_for may last longer than asked.
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
        outcome.microseconds = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                  start)
                .count());
    }
    return outcome;
}

SimOutcome CSimDrive::Respond(SimCommand& command)
{
    SimOutcome outcome;
    // Counted before any fault or refusal is considered, so those commands count too, and the
    // first one has occurrence 1.
    const int occurrence = ++m_commandCounts[command.Opcode()];

    const SimFault* fault = FindFault(command.Opcode(), occurrence);
    // A Cut only lowers the limit and then goes on as if no fault were found, so a pending unit
    // attention is still reported ahead of it.
    if (fault != nullptr && fault->kind == SimFaultKind::Cut) {
        command.limit = fault->moved;  // the drive answers; the bus cuts
        fault = nullptr;
    }
    if (fault != nullptr) {
        // A fault ends the command after its data went out, before any answer came.
        if (command.direction == kDataOut && command.buffer != nullptr)
            outcome.transferred = command.length;
        switch (fault->kind) {
        case SimFaultKind::Sense:
            outcome.status = fault->status;
            outcome.sense = SenseBytes(fault->sense);
            outcome.senseValues = fault->sense;
            break;
        case SimFaultKind::IliOnly:
            outcome.status = scsi_status::kCheckCondition;
            outcome.sense = SenseBytes(sim_sense::kIliOnly);
            outcome.senseValues = sim_sense::kIliOnly;
            break;
        case SimFaultKind::Status:
            outcome.status = fault->status;
            break;
        case SimFaultKind::NoSense:
            outcome.delivered = false;
            break;
        case SimFaultKind::Cut:
            break;  // taken above
        }
        return outcome;
    }

    const bool dataOut = command.direction == kDataOut && command.buffer != nullptr;

    SimSense refusal;
    bool completed = false;
    bool answered = false;  // the drive looked at the command, and so took its data
    // A pending unit attention takes the place of the command: Answer is not called, so the host
    // must send the command again to have it carried out.
    if (m_unitAttentionPending && !IsExemptFromUnitAttention(command.Opcode())) {
        m_unitAttentionPending = false;  // reported once
        refusal = {sim_sense::kUnitAttention, m_unitAttentionAsc, m_unitAttentionAscq};
    } else if (dataOut && command.limit != UINT32_MAX) {
        // A cut data phase: GOOD, and nothing of it is acted on.
        outcome.transferred = std::min(command.length, command.limit);
        return outcome;
    } else {
        completed = Answer(command, refusal);
        answered = true;
    }
    // A refused data-out command still counts its whole length, since the drive took the data
    // before judging it; one stopped by a unit attention counts 0. For data in, SendDataIn kept
    // the count.
    outcome.transferred = dataOut && answered ? command.length : command.transferred;
    if (!completed) {
        outcome.status = scsi_status::kCheckCondition;
        outcome.sense = SenseBytes(refusal);
        outcome.senseValues = refusal;
    }
    return outcome;
}

bool CSimDrive::Answer(SimCommand& command, SimSense& refusal)
{
    switch (command.Opcode()) {
    case scsi_op::kTestUnitReady:
        return AnswerTestUnitReady(refusal);
    case scsi_op::kInquiry:
        return AnswerInquiry(command, refusal);
    case scsi_op::kPreventAllowMediumRemoval:
        return AnswerPreventAllow(command);
    case scsi_op::kWriteBuffer: {
        // Without a data-out buffer the loader gets null and length 0, so a buffer meant for input
        // is not read as a download.
        const bool dataOut = command.direction == kDataOut && command.buffer != nullptr;
        return AnswerWriteBuffer(command.cdb, dataOut ? command.buffer : nullptr,
                                 dataOut ? command.length : 0, refusal);
    }
    case scsi_op::kGetConfiguration:
        return AnswerGetConfiguration(command, refusal);
    case scsi_op::kGetEventStatusNotification:
        return AnswerEventStatus(command, refusal);
    case scsi_op::kModeSense10:
        return AnswerModeSense10(command, refusal);
    default:
        refusal = sim_sense::kInvalidOperationCode;
        return false;
    }
}
