/*
 * Carries the updater's terminal, signal, clock and lock calls on POSIX. HoldSignals blocks three
 * signals and starts a thread that collects them; ReleaseSignals joins that thread, gathers what
 * is still pending and returns the first signal taken, which EndAsAsked can then raise. The thread
 * shares m_held, left unchanged while it runs, and the atomics m_stop and m_request with its
 * owner.
 */
#include "tools/zvpupdate/posix/PosixHost.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>

CPosixHost::~CPosixHost()
{
    // Destroying a std::thread that is still joinable terminates the program; ReleaseSignals joins
    // it.
    if (m_holding)
        ReleaseSignals();
}

bool CPosixHost::OutputIsTerminal()
{
    return isatty(STDOUT_FILENO) == 1;
}

bool CPosixHost::InputIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

bool CPosixHost::ReadLine(std::string& line)
{
    std::fflush(stdout);
    return static_cast<bool>(std::getline(std::cin, line));
}

void CPosixHost::Out(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void CPosixHost::Err(const std::string& text)
{
    std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
}

void CPosixHost::HoldSignals()
{
    if (m_holding)
        return;
    sigemptyset(&m_held);
    sigaddset(&m_held, SIGINT);
    sigaddset(&m_held, SIGTERM);
    sigaddset(&m_held, SIGHUP);
    // Blocked before the thread starts, because a new thread inherits this mask.
    pthread_sigmask(SIG_BLOCK, &m_held, nullptr);
    m_holding = true;
    m_stop = false;
    m_request = 0;
    m_taker = std::thread([this] {
        // The wait times out after 50 ms, so m_stop is noticed even when no signal arrives.
        const timespec pause = {0, 50 * 1000 * 1000};
        while (!m_stop) {
            const int signal = sigtimedwait(&m_held, nullptr, &pause);
            if (signal <= 0)
                continue;
            int none = 0;
            // Only the first signal is kept: SIGINT followed by SIGTERM leaves SIGINT.
            m_request.compare_exchange_strong(none, signal);
            const ssize_t written = write(STDERR_FILENO, kHeldLine, std::strlen(kHeldLine));
            (void)written;
        }
    });
}

int CPosixHost::ReleaseSignals()
{
    if (!m_holding)
        return 0;
    m_stop = true;
    m_taker.join();
    // A request that came after the taker's last look is still pending.
    sigset_t pending;
    sigpending(&pending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (sigismember(&pending, signal) == 1) {
            const timespec now = {0, 0};
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, signal);
            if (sigtimedwait(&one, nullptr, &now) == signal) {
                int none = 0;
                m_request.compare_exchange_strong(none, signal);
            }
        }
    }
    // Unblocked last: a signal still pending here would be delivered at once, before the caller
    // could learn of it.
    pthread_sigmask(SIG_UNBLOCK, &m_held, nullptr);
    m_holding = false;
    return m_request;
}

void CPosixHost::EndAsAsked(int request)
{
    std::fflush(stdout);
    std::signal(request, SIG_DFL);
    std::raise(request);
    // Reached only if raise returns, for instance with the signal still blocked; SIGINT (2) then
    // gives 130.
    _exit(128 + request);
}

uint64_t CPosixHost::NowMicroseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

void CPosixHost::SleepMilliseconds(unsigned milliseconds)
{
    // nanosleep refuses 1000000000 ns or more, hence the split: 1500 ms becomes 1 s and 500000000
    // ns.
    const timespec pause = {static_cast<time_t>(milliseconds / 1000),
                            static_cast<long>(milliseconds % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

bool CPosixHost::LockPath(const std::string& path, std::string& why)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        why = std::string("cannot open ") + path + " to lock it: " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The reason is built before close, which may change errno.
        why = errno == EWOULDBLOCK ? "another updater is using this drive"
                                   : std::string("cannot lock it: ") + std::strerror(errno);
        close(fd);
        return false;
    }
    return true;  // the descriptor stays open: the lock lasts until the process ends
}
