// One simulated ATAPI optical drive: what it reports and how it answers the
// commands that the program sends, with faults that a test can inject.
//
// The drive answers the way real MMC drives do: CHECK CONDITION with
// fixed-format sense data (response code 0x70, additional length 10) for
// every refused command (descriptor format, 0x72, when asked to),
// blank-padded INQUIRY fields, NOT READY 3A/01 or 3A/02 without a disc, and
// a pending unit attention that the next command other than INQUIRY,
// GET CONFIGURATION and GET EVENT STATUS NOTIFICATION reports once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/AdapterLimits.h"
#include "device/CommandOutcome.h"
#include "framework/CString.h"
#include "sim/SimAnswerTypes.h"
#include "sim/SimFirmwareLoader.h"

struct SimCommand;

// How an injected fault ends a command.
enum class SimFaultKind {
    Sense,    // the drive returns the fault's status with the given sense data
    IliOnly,  // CHECK CONDITION, sense data whose byte 2 holds only the ILI flag (0x20): no key
    NoSense,  // the request fails as a whole; no sense data comes back
    Status,   // the command ends with the fault's status and no sense data
    // The data phase ends after at most the fault's moved bytes and the
    // command still ends with GOOD, as on a bus that drops the rest: the
    // drive's answer is cut there, at any length; of a data-out command the
    // drive acts on none of the data.
    Cut,
};

// A command, chosen by operation code and by occurrence, that ends with a fault.
struct SimFault {
    uint8_t opcode = 0;
    // The n-th command with this opcode sent to this drive, from 1; 0 for
    // every one of them.
    int occurrence = 1;
    SimFaultKind kind = SimFaultKind::Sense;
    SimSense sense;      // for SimFaultKind::Sense
    uint8_t status = scsi_status::kCheckCondition;  // for Sense and Status
    uint32_t moved = 0;  // for Cut
};

// A Cut fault: every command with opcode moves at most moved data bytes.
inline SimFault CutEvery(uint8_t opcode, uint32_t moved)
{
    SimFault fault;
    fault.opcode = opcode;
    fault.occurrence = 0;
    fault.kind = SimFaultKind::Cut;
    fault.moved = moved;
    return fault;
}

// How a command ended on the drive.
struct SimOutcome {
    bool delivered = true;       // false: the request failed as a whole, nothing came back
    uint8_t status = scsi_status::kGood;
    std::vector<uint8_t> sense;  // sense data returned with the status; empty when none
    SimSense senseValues;        // key, ASC and ASCQ of that sense data
    // Data bytes that moved: of data in, those written to the caller's
    // buffer; of data out, those the drive read from it.
    uint32_t transferred = 0;
    uint32_t microseconds = 0;   // how long the drive took: its pause, measured; 0 without one
};

// What the drive reports about its medium.
struct SimMedium {
    bool discPresent = false;
    bool trayOpen = false;
};

class CSimDrive {
public:
    // A supported drive by default: KELM RX-318K-P at revision D.AB under both
    // INQUIRY forms, LUN 0, named E:, empty with its tray closed, a tray
    // loader that reports GET CONFIGURATION and GET EVENT STATUS NOTIFICATION.
    CSimDrive();

    // --- configuration (set before the drive is used) ---
    CString name = "E:";          // what GetDeviceName reports for it
    uint8_t lun = 0;
    bool canOpen = true;          // false: SelectDevice on it fails
    SimIdentity standardIdentity; // INQUIRY, control byte 0x00
    SimIdentity vendorIdentity;   // INQUIRY, control byte 0x80
    // Byte 12 of the GET CONFIGURATION answer for feature 0003h (Removable
    // Medium): loading mechanism in bits 7-5, flags below. Default 0x29: a
    // tray loader with Eject and Lock.
    uint8_t removableMediumByte = 0x29;
    bool getConfigurationRefused = false;    // ILLEGAL REQUEST 5/20/00
    // A drive that ignores GET CONFIGURATION's request type and starting
    // feature: it answers with every feature from 0000h, so the profile list
    // (DVD-ROM, CD-ROM) comes first, then Core, then Removable Medium.
    bool ignoresRequestType = false;
    bool eventStatusRefused = false;         // ILLEGAL REQUEST 5/20/00: lacks GESN
    // The most bytes of its event answer that the drive sends: fewer than 8
    // make a drive that cuts the media event descriptor short.
    uint32_t eventAnswerLimit = 8;
    // When not empty: the drive's whole answer to every polled GET EVENT
    // STATUS NOTIFICATION, whatever it asks for (cut to the allocation
    // length), in place of its media event.
    std::vector<uint8_t> eventAnswer;
    uint8_t discMediumType = 0x01;           // MODE SENSE medium type with a disc
    // When not empty: the drive's whole answer to every MODE SENSE(10) it
    // takes (cut to the allocation length), in place of its own.
    std::vector<uint8_t> modeSenseAnswer;
    bool descriptorSense = false;            // sense data in descriptor format (0x72), not fixed
    // The adapter the drive hangs on, as the capability query reports it;
    // not known (the query fails) when empty. The transport refuses a
    // request it cannot carry: a data buffer that misses the alignment
    // mask, or more bytes than one request can move from it.
    std::optional<CAdapterLimits> adapter;
    // Time each command takes (a pause before the answer), and the time
    // that saving a download takes on top of it (the WRITE BUFFER mode 7
    // with which the drive takes new firmware); the transport's time-out
    // is not enforced against either.
    int commandMicroseconds = 0;
    int saveMilliseconds = 0;

    // --- medium state; a call that changes it sets a pending unit attention
    // 6/28/00 (one that leaves it as it was does not) ---
    void InsertDisc();
    void RemoveDisc();
    void OpenTray();
    void CloseTray();
    // Sets the state without the unit attention (a drive as found at start).
    void SetMedium(SimMedium medium) { m_medium = medium; }
    SimMedium GetMedium() const { return m_medium; }

    // --- unit attention ---
    void SetUnitAttention(uint8_t asc, uint8_t ascq);  // e.g. 0x29/0x00 after power-on
    bool HasUnitAttention() const { return m_unitAttentionPending; }

    // --- faults ---
    // A fault ends its command in place of the drive's answer, before the
    // drive looks at it: a pending unit attention stays pending. When two
    // faults pick the same command, the one added first counts.
    void AddFault(const SimFault& fault) { m_faults.push_back(fault); }

    // --- what the drive went through ---
    bool IsLocked() const { return m_locked; }          // PREVENT ALLOW MEDIUM REMOVAL
    // The firmware loader behind WRITE BUFFER, with what it received.
    CSimFirmwareLoader& Loader() { return m_loader; }
    const CSimFirmwareLoader& Loader() const { return m_loader; }
    int GetCommandCount(uint8_t opcode) const;          // commands with it that reached the drive

    // Carries out one command on this drive. Data-in answers are written to
    // buffer, at most length bytes (and at most the packet's allocation
    // length). A completed command ends with GOOD and no sense data; a
    // refused one with CHECK CONDITION and its sense data in the drive's
    // format, unless a fault says otherwise.
    SimOutcome Execute(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length);

private:
    // The command's end, before the pause: a fault's, or the drive's answer.
    SimOutcome Respond(SimCommand& command);
    // Each answer returns true when the command completed, else false with
    // refusal set; data-in answers go out through the command.
    bool Answer(SimCommand& command, SimSense& refusal);
    bool AnswerTestUnitReady(SimSense& refusal) const;
    bool AnswerInquiry(SimCommand& command, SimSense& refusal) const;
    bool AnswerModeSense10(SimCommand& command, SimSense& refusal) const;
    bool AnswerGetConfiguration(SimCommand& command, SimSense& refusal) const;
    bool AnswerAllFeatures(SimCommand& command) const;
    bool AnswerEventStatus(SimCommand& command, SimSense& refusal) const;
    bool AnswerPreventAllow(const SimCommand& command);
    // WRITE BUFFER, every mode: the place of the firmware loader. data is the
    // caller's buffer for a data-out command, else null with length 0.
    bool AnswerWriteBuffer(const uint8_t* packet, const void* data, uint32_t length,
                           SimSense& refusal);

    const SimFault* FindFault(uint8_t opcode, int occurrence) const;
    std::vector<uint8_t> SenseBytes(const SimSense& sense) const;  // in the drive's format
    void ChangeMedium(SimMedium medium);

    SimMedium m_medium;
    bool m_locked = false;
    bool m_unitAttentionPending = false;
    uint8_t m_unitAttentionAsc = 0;
    uint8_t m_unitAttentionAscq = 0;
    std::vector<SimFault> m_faults;
    CSimFirmwareLoader m_loader;
    int m_commandCounts[256] = {};
};
