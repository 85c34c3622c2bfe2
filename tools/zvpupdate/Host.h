// What zvpupdate needs of the system it runs on, so that its commands run
// the same on every platform and in its tests: the transport to the drives,
// the terminal, the lock against a second updater, the held signals, the
// clock. Each build gives its own (posix/, win/); the test flavour's runs
// on simulated drives.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/Entry.h"
#include "device/Transport.h"

class CZvpUpdateHost {
public:
    virtual ~CZvpUpdateHost() {}

    virtual CTransport& Transport() = 0;
    // The entry table the drives are judged by; null for the program's own.
    virtual const ENTRY_ROW* EntryTable() { return nullptr; }
    // The node the commands go to beneath the current device's name (Linux:
    // its SCSI generic node); empty when it is the same.
    virtual std::string NodeName() { return std::string(); }
    // After the current device could not be selected: what the user needs
    // to open it ("root, or membership of group cdrom") when that was for
    // lack of rights; empty for any other reason.
    virtual std::string AccessNeeded() { return std::string(); }
    // Claims the current drive for this process alone, against a second
    // updater on it, until the process ends; false, with why, when another
    // holds it.
    virtual bool LockDrive(std::string& why) = 0;

    virtual bool OutputIsTerminal() = 0;
    virtual bool InputIsTerminal() = 0;
    // One line of the user's input, without its line break; false at its end.
    virtual bool ReadLine(std::string& line) = 0;
    virtual void Out(const std::string& text) = 0;
    virtual void Err(const std::string& text) = 0;

    // From HoldSignals to ReleaseSignals, the requests to stop (Ctrl-C and
    // the like) are answered with one line each and held; ReleaseSignals
    // gives the first one held (0 for none), which EndAsAsked then acts on.
    virtual void HoldSignals() = 0;
    virtual int ReleaseSignals() = 0;
    virtual void EndAsAsked(int request) = 0;

    virtual uint64_t NowMicroseconds() = 0;
    virtual void SleepMilliseconds(unsigned milliseconds) = 0;
};

// The line that answers a request to stop while the firmware is on its way.
constexpr const char* kHeldLine =
    "zvpupdate: the firmware is being written; stopping once the drive has saved it\n";
