// The POSIX side of zvpupdate's host: the terminal, the held signals, the
// clock and a lock on a file; the transport and the drive's lock come from
// the build that derives from it (linux/ on SCSI generic, the test flavour
// on simulated drives).
#pragma once

#include <atomic>
#include <csignal>
#include <thread>

#include "tools/zvpupdate/Host.h"

class CPosixHost : public CZvpUpdateHost {
public:
    ~CPosixHost() override;

    bool OutputIsTerminal() override;
    bool InputIsTerminal() override;
    bool ReadLine(std::string& line) override;
    void Out(const std::string& text) override;
    void Err(const std::string& text) override;
    // SIGINT, SIGTERM and SIGHUP are blocked in every thread, so that no
    // system call of the download is ever interrupted (an interrupted SG_IO
    // leaves its command under way), and taken by a thread of their own
    // that answers each with one line.
    void HoldSignals() override;
    int ReleaseSignals() override;
    // The default action of the signal: the process ends as it asked.
    void EndAsAsked(int request) override;
    uint64_t NowMicroseconds() override;
    void SleepMilliseconds(unsigned milliseconds) override;

protected:
    // An exclusive flock on path, without waiting, kept open until the
    // process ends; false, with why, when another holds it.
    bool LockPath(const std::string& path, std::string& why);

private:
    sigset_t m_held;
    bool m_holding = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_request{0};
    std::thread m_taker;
};
