// The Windows side of zvpupdate's host: the console, the hold of its
// Ctrl-C, Ctrl-Break and close (and logoff and shutdown) while the firmware
// is on its way, the dialog program's own single-instance mutex against a
// second updater, and the clock. The transport comes from the build that
// derives from it (the shipped one over pass-through, the test flavour on
// simulated drives).
#pragma once

#include "tools/zvpupdate/Host.h"

class CWinHost : public CZvpUpdateHost {
public:
    // Takes the dialog program's single-instance mutex, held until the
    // process ends: a second zvpupdate.exe and the dialog program are
    // refused while this one updates, and this one while the dialog program
    // runs.
    bool LockDrive(std::string& why) override;

    bool OutputIsTerminal() override;
    bool InputIsTerminal() override;
    bool ReadLine(std::string& line) override;
    void Out(const std::string& text) override;
    void Err(const std::string& text) override;
    // Each console event is answered with one line on standard error and
    // held; a close waits in its handler until EndAsAsked, since the system
    // ends the process as soon as the handler returns.
    void HoldSignals() override;
    int ReleaseSignals() override;
    // Ctrl-C and Ctrl-Break end the process with the code the console ends
    // one with; a close lets its handler return, and the system ends it.
    void EndAsAsked(int request) override;
    uint64_t NowMicroseconds() override;
    void SleepMilliseconds(unsigned milliseconds) override;

private:
    void* m_mutex = nullptr;  // a HANDLE
};
