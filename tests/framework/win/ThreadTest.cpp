// Worker threads, events and locks on the real Win32 objects.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/win/Event.h"
#include "framework/win/SingleLock.h"
#include "framework/win/WinThread.h"

namespace {

// A bounded wait turns a thread that hangs into a failed test instead of a stuck run.
constexpr DWORD kBound = 5000;  // milliseconds any thread here may take

// The test and its thread share one record: result goes in before the start, priority comes back.
// -100 is no Windows thread priority, so it can't be mistaken for a recorded one.
struct ThreadRecord {
    int priority = -100;
    UINT result = 0;
};

// The record lies on the test's stack, so the thread has to end before the test leaves that scope;
// a successful wait on its handle shows that it has.
UINT RecordAndReturn(LPVOID pParam)
{
    ThreadRecord* record = static_cast<ThreadRecord*>(pParam);
    record->priority = GetThreadPriority(GetCurrentThread());
    return record->result;
}

UINT Throw(LPVOID)
{
    throw std::runtime_error("a thread procedure that fails");
}

TEST(WinThread, RunsTheProcedureAtItsPriorityAndEndsWithItsResult)
{
    for (int priority : {THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_LOWEST}) {
        // A fresh record each time round, so the second priority can't be judged by what the first
        // thread wrote.
        ThreadRecord record;
        record.result = 1;
        CWinThread* thread = AfxBeginThread(RecordAndReturn, &record, priority);
        ASSERT_NE(thread, nullptr);
        EXPECT_NE(thread->m_nThreadID, 0u);
        // The wait also orders the threads: record.priority has no lock, and may be read only
        // after the thread that writes it has ended.
        ASSERT_EQ(WaitForSingleObject(thread->m_hThread, kBound), WAIT_OBJECT_0);
        // The thread has ended; its handle still answers.
        DWORD exitCode = 0;
        ASSERT_TRUE(GetExitCodeThread(thread->m_hThread, &exitCode));
        EXPECT_EQ(exitCode, 1u);
        EXPECT_EQ(record.priority, priority);
        delete thread;
    }
}

TEST(WinThread, DeletingTheObjectClosesTheHandle)
{
    ThreadRecord record;
    CWinThread* thread = AfxBeginThread(RecordAndReturn, &record);
    ASSERT_NE(thread, nullptr);
    // Copied out because the object is gone by the time the handle is asked about again.
    const HANDLE handle = thread->m_hThread;
    ASSERT_EQ(WaitForSingleObject(handle, kBound), WAIT_OBJECT_0);
    DWORD flags = 0;
    EXPECT_TRUE(GetHandleInformation(handle, &flags));
    delete thread;
    // Windows may give a closed handle's value to a new object, so the question follows the delete
    // directly.
    EXPECT_FALSE(GetHandleInformation(handle, &flags));
}

TEST(WinThread, StartsSuspendedOnlyWhenAsked)
{
    ThreadRecord record;
    CWinThread* running = AfxBeginThread(RecordAndReturn, &record);
    ASSERT_NE(running, nullptr);
    // ResumeThread returns the suspend count from before the call; 0 means the thread was already
    // free to run.
    EXPECT_EQ(ResumeThread(running->m_hThread), 0u) << "not suspended";
    ASSERT_EQ(WaitForSingleObject(running->m_hThread, kBound), WAIT_OBJECT_0);
    delete running;

    CWinThread* suspended = AfxBeginThread(RecordAndReturn, &record, THREAD_PRIORITY_NORMAL, 0,
                                           CREATE_SUSPENDED);
    ASSERT_NE(suspended, nullptr);
    // A thread that is merely slow would time out here too; the count of 1 below is what proves
    // the suspension.
    EXPECT_EQ(WaitForSingleObject(suspended->m_hThread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(ResumeThread(suspended->m_hThread), 1u) << "suspended once, by the caller's wish";
    ASSERT_EQ(WaitForSingleObject(suspended->m_hThread, kBound), WAIT_OBJECT_0);
    delete suspended;
}

TEST(WinThread, AnExceptionEndsTheThreadNotTheProcess)
{
    CWinThread* thread = AfxBeginThread(Throw, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, kBound), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeThread(thread->m_hThread, &exitCode));
    // Reaching this line at all shows that the exception did not leave the thread.
    EXPECT_EQ(exitCode, CWinThread::kExceptionExitCode);
    delete thread;
}

// A zero timeout asks without waiting. A successful wait would reset an auto-reset event, so this
// suits manual-reset ones only.
bool IsSignalled(const CEvent& event)
{
    return WaitForSingleObject(event.m_hObject, 0) == WAIT_OBJECT_0;
}

TEST(SingleLock, OnASignalledManualResetEventCarriesOnlyItsAcquiredState)
{
    CEvent event(TRUE, TRUE);
    ASSERT_NE(event.m_hObject, nullptr);
    CSingleLock lock(&event);
    EXPECT_FALSE(lock.IsLocked());

    EXPECT_TRUE(lock.Lock(kBound));
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(IsSignalled(event)) << "locking takes nothing from a manual-reset event";

    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(IsSignalled(event)) << "unlocking changes nothing on the event";

    EXPECT_TRUE(lock.Lock(0));
    EXPECT_TRUE(lock.IsLocked());
}

TEST(SingleLock, OnAnUnsignalledEventTimesOutUnacquired)
{
    CEvent event(FALSE, FALSE);
    CSingleLock lock(&event);
    // A failed Lock must leave the lock unacquired, or IsLocked would claim an event nobody got.
    EXPECT_FALSE(lock.Lock(0));
    EXPECT_FALSE(lock.IsLocked());

    CEvent signalled(TRUE, TRUE);
    CSingleLock initial(&signalled, TRUE);
    EXPECT_TRUE(initial.IsLocked()) << "locked at construction when asked";
}

TEST(Event, ClosesItsHandleWithItself)
{
    HANDLE handle = nullptr;
    {
        CEvent event(TRUE, TRUE, nullptr, nullptr);
        handle = event.m_hObject;
        ASSERT_NE(handle, nullptr);
    }
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(handle, &flags));
}

}  // namespace
