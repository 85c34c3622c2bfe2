// A lock on an event: Lock waits for the event and marks the lock acquired,
// Unlock marks it not acquired. An event has nothing to release, so neither
// changes the event itself. The acquired state may be read by another thread
// than the one that locks and unlocks.
#pragma once

#include <windows.h>

#include <atomic>

#include "framework/win/Event.h"

class CSingleLock {
public:
    explicit CSingleLock(CEvent* pObject, BOOL bInitialLock = FALSE) : m_pObject(pObject)
    {
        if (bInitialLock)
            Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    // TRUE, and acquired, when the event was signalled within the time-out.
    BOOL Lock(DWORD dwTimeOut = INFINITE)
    {
        m_bAcquired = ::WaitForSingleObject(m_pObject->m_hObject, dwTimeOut) == WAIT_OBJECT_0;
        return m_bAcquired;
    }
    BOOL Unlock()
    {
        m_bAcquired = false;
        return TRUE;
    }
    BOOL IsLocked() const { return m_bAcquired; }

private:
    CEvent* m_pObject;
    std::atomic<bool> m_bAcquired{false};
};
