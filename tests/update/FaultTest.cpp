// Refusals during the readiness test and the download: with sense data, with
// a sense that has only the ILI flag, and as a request that failed without
// sense data. What reaches the caller, what is not sent any more, and the
// time-out left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "tests/update/UpdateTestSupport.h"
#include "update/Updater.h"

namespace {

using namespace update_test;

// Runs CUpdater against simulated drives in which one chosen command fails, and checks the error,
// the packets logged and the drive's state afterwards. The first two tests cross a table of cases
// with kKinds: FaultOn turns each pair into a SimFault, and a CaseMachine gives it a new drive
// behind g_pCommand. Faults have to be in the drive before the machine copies it, and the log is
// cleared after SetDrive so that it holds the tested call alone. The last test replaces the
// transport with one that throws something other than a CCdCommandError.
struct Kind {
    const char* name;
    SimFaultKind kind;
    uint8_t senseKey, asc, ascq;  // what the error carries
};

// In fixed-format sense data ILI is bit 0x20 of the byte whose low four bits are the sense key.
// The second row thus expects m_senseKey to keep that byte's flag: masked to four bits, 0x20 would
// become 0 and look like the third row.
const Kind kKinds[] = {
    {"sense", SimFaultKind::Sense, 0x05, 0x26, 0x00},
    {"ILI only", SimFaultKind::IliOnly, 0x20, 0x00, 0x00},
    {"no sense", SimFaultKind::NoSense, 0x00, 0x00, 0x00},
};

SimFault FaultOn(uint8_t opcode, int occurrence, const Kind& kind)
{
    // The triple that the error must carry is also what the simulated drive is given, so a row of
    // kKinds states input and expectation at once.
    SimFault fault;
    fault.opcode = opcode;
    fault.occurrence = occurrence;
    fault.kind = kind.kind;
    fault.sense = {kind.senseKey, kind.asc, kind.ascq};
    return fault;
}

class Faults : public UpdateTest {};

TEST_F(Faults, ReadinessTestAbsorbsAllButModeSense)
{
    struct Case {
        const char* name;
        uint8_t opcode;
        bool eventRefused;       // the drive lacks the event request, so MODE SENSE runs
        bool throws;
        // Not compared in a row that throws, because the exception leaves CheckReady before there
        // is a value.
        BOOL ready;
        std::vector<uint8_t> sent;
    };
    // A refused event request is made good by MODE SENSE, so the second row sends one packet more
    // than the first. In the third row that substitute fails too: the error gets out, and the tray
    // is never locked.
    const Case cases[] = {
        {"TEST UNIT READY", kTestUnitReady, false, false, TRUE,
         {kTestUnitReady, kEventStatus, kPreventAllow}},
        {"GET EVENT STATUS NOTIFICATION", kEventStatus, false, false, TRUE,
         {kTestUnitReady, kEventStatus, kModeSense, kPreventAllow}},
        {"MODE SENSE", kModeSense, true, true, FALSE, {kTestUnitReady, kEventStatus, kModeSense}},
        {"PREVENT ALLOW MEDIUM REMOVAL", kPreventAllow, false, false, TRUE,
         {kTestUnitReady, kEventStatus, kPreventAllow}},
    };
    for (const Case& c : cases) {
        for (const Kind& k : kKinds) {
            CSimDrive drive;  // empty, tray closed
            drive.eventStatusRefused = c.eventRefused;
            drive.AddFault(FaultOn(c.opcode, 1, k));
            CaseMachine one({drive});
            CSimTransport& machine = one.transport;
            CUpdater updater(1);
            updater.SetDrive(Record());
            // Whatever selecting the drive may have sent must not count, since c.sent lists the
            // packets of CheckReady alone.
            machine.ClearLog();

            bool threw = false;
            try {
                EXPECT_EQ(updater.CheckReady(), c.ready) << c.name << ", " << k.name;
            } catch (const CCdCommandError& e) {
                threw = true;
                EXPECT_EQ(e.m_senseKey, k.senseKey) << c.name << ", " << k.name;
                EXPECT_EQ(e.m_asc, k.asc) << c.name << ", " << k.name;
                EXPECT_EQ(e.m_ascq, k.ascq) << c.name << ", " << k.name;
            }
            // Catches the opposite miss as well: where an error was due but none came, the handler
            // above never ran and checked nothing.
            EXPECT_EQ(threw, c.throws) << c.name << ", " << k.name;
            EXPECT_EQ(OpcodesSent(machine), c.sent) << c.name << ", " << k.name;
        }
    }
}

TEST_F(Faults, RefusedDownloadCommandEndsTheDownload)
{
    struct Case {
        const char* name;
        int occurrence;  // of WRITE BUFFER: 1 the header, 2 to 6 the five blocks, 7 the save
        // The time-out of the refused command stays in force, as the error leaves Update at once:
        // 10 from the header and the blocks, 90 from the save.
        int timeoutLeft;
    };
    const Case cases[] = {
        {"header block", 1, 10},
        {"third block", 4, 10},
        {"save", 7, 90},
    };
    for (const Case& c : cases) {
        for (const Kind& k : kKinds) {
            CSimDrive drive;
            drive.AddFault(FaultOn(kWriteBuffer, c.occurrence, k));
            CaseMachine one({drive});
            CSimTransport& machine = one.transport;
            CUpdater updater(1);
            updater.SetDrive(Record());
            // 160 data bytes in blocks of 32 make five blocks, hence 1 + 5 + 1 = 7 WRITE BUFFER
            // commands in a full download. The updater takes over the image and deletes it.
            updater.SetImage(Image(zvp_fixtures::DadFile(std::vector<uint8_t>(5 * 32, 0x11), 32)));
            updater.SetDownloadFlag6(1);
            machine.ClearLog();

            try {
                updater.Update();
                ADD_FAILURE() << c.name << ", " << k.name << ": the refusal must reach the caller";
            } catch (const CCdCommandError& e) {
                // The error caught must be the same, byte for byte, as the one the transport still
                // holds, so nothing may have replaced that record on the way out.
                const CCdCommandError record = machine.GetCommandError();
                EXPECT_EQ(std::memcmp(&e, &record, sizeof e), 0) << c.name << ", " << k.name;
                EXPECT_EQ(e.m_senseKey, k.senseKey) << c.name << ", " << k.name;
            }
            // The refused packet is logged too, so a refusal of the third block leaves four
            // entries. CheckReady was not called, so there is no lock, and no release adds a
            // packet.
            EXPECT_EQ(machine.Log().size(), static_cast<size_t>(c.occurrence))
                << c.name << ", " << k.name << ": nothing after the refused command";
            EXPECT_EQ(machine.GetTimeout(), c.timeoutLeft) << c.name << ", " << k.name;
            EXPECT_EQ(machine.Drive(0).Loader().GetFirmwareTaken(), 0);
        }
    }
}

// A transport that fails in a way no drive does, after a number of packets.
class BrokenTransport : public CSimTransport {
public:
    BrokenTransport(std::vector<CSimDrive> drives, size_t goodPackets)
        : CSimTransport(std::move(drives)), m_goodPackets(goodPackets)
    {
    }
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override
    {
        // Tested before the packet is passed on, so the packet that fails is not logged. With
        // m_goodPackets at 3, the log grows from 0 to 3 and the fourth call throws.
        if (Log().size() >= m_goodPackets)
            throw std::runtime_error("transport broke down");
        return CSimTransport::ExecutePacket(direction, packet, packetLength, buffer, length);
    }

private:
    size_t m_goodPackets;
};

TEST_F(Faults, DownloadEndedByAnythingElseIsNoSuccess)
{
    BrokenTransport machine({CSimDrive()}, 3);  // header and two blocks get through
    // Wired by hand because CaseMachine builds a plain CSimTransport. TearDown sets g_pCommand
    // back to null.
    CCdCommand device(&machine);
    g_pCommand = &device;
    CUpdater updater(1);
    updater.SetDrive(Record());
    updater.SetImage(Image(zvp_fixtures::DadFile(std::vector<uint8_t>(5 * 32, 0x11), 32)));
    // A std::runtime_error is turned into FALSE here, whereas a CCdCommandError passes through
    // Update to the caller.
    EXPECT_FALSE(updater.Update());
    EXPECT_EQ(machine.Log().size(), 3u);
    EXPECT_EQ(machine.Drive(0).Loader().GetFirmwareTaken(), 0);
}

}  // namespace
