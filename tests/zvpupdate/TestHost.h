// The simulated machine and the host of zvpupdate's test flavour
// (TestMain.cpp): the build's own host (CPosixHost, CWinHost) with its
// terminal, held signals and lock, over the simulated drives instead of the
// machine's. Each build makes its host in MakeTestHost (posix/, win/).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/SimTransport.h"
#include "tools/zvpupdate/Host.h"

// The simulated machine, with the drive named in ZVP_TEST_DENIED refusing
// to open, and with ZVP_TEST_KEEP_REVISION drives that keep reporting their
// old revision after a save.
class CTestTransport : public CSimTransport {
public:
    CTestTransport(std::vector<CSimDrive> drives, std::string denied)
        : CSimTransport(std::move(drives)), m_denied(std::move(denied))
    {
    }
    BOOL SelectDevice(uint32_t index) override
    {
        m_bDenied = false;
        const BOOL selected = CSimTransport::SelectDevice(index);
        if (selected && !m_denied.empty() && m_denied == GetDeviceName().GetString()) {
            m_bDenied = true;
            return FALSE;
        }
        return selected;
    }
    BOOL ExecutePacket(uint8_t direction, const uint8_t* packet, int packetLength, void* buffer,
                       uint32_t length) override
    {
        const BOOL done = CSimTransport::ExecutePacket(direction, packet, packetLength, buffer, length);
        if (m_bKeepRevision && done && packetLength > 1 && packet[0] == 0x3B && (packet[1] & 0x1F) == 7)
            Keep();
        return done;
    }
    bool m_bDenied = false;
    bool m_bKeepRevision = false;

private:
    // The drive that saved keeps reporting what it reported before.
    void Keep()
    {
        for (int i = 0; i < GetMachineDriveCount(); ++i) {
            CSimDrive& drive = Drive(i);
            if (std::string(drive.name.GetString()) != GetDeviceName().GetString())
                continue;
            drive.standardIdentity.revision = m_revisions.at(static_cast<size_t>(i)).first;
            drive.vendorIdentity.revision = m_revisions.at(static_cast<size_t>(i)).second;
        }
    }

public:
    std::vector<std::pair<std::string, std::string>> m_revisions;

private:
    std::string m_denied;
};

// A host of the build's kind: Base is CPosixHost or CWinHost; needed is
// what the user would need to open a denied drive.
template <class Base>
class CTestHost : public Base {
public:
    CTestHost(CTestTransport& transport, const ENTRY_ROW* table, const char* needed)
        : m_transport(transport), m_table(table), m_needed(needed)
    {
    }
    CTransport& Transport() override { return m_transport; }
    const ENTRY_ROW* EntryTable() override { return m_table; }
    std::string AccessNeeded() override { return m_transport.m_bDenied ? m_needed : ""; }

protected:
    CTestTransport& m_transport;

private:
    const ENTRY_ROW* m_table;
    const char* m_needed;
};

std::unique_ptr<CZvpUpdateHost> MakeTestHost(CTestTransport& transport, const ENTRY_ROW* table);
