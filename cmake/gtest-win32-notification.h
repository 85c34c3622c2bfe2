// Force-included into GoogleTest and its users in the Windows build.
//
// The win32 thread model of mingw-w64's GCC 12 has no std::mutex, and
// GoogleTest's Notification is its only user of it. This defines that class
// on a Win32 event instead, so the tests need neither winpthreads nor the
// Vista-only functions that winpthreads imports.
#ifndef ZVP_GTEST_WIN32_NOTIFICATION_H
#define ZVP_GTEST_WIN32_NOTIFICATION_H
#ifdef __cplusplus
#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
    Notification() : m_event(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification() { CloseHandle(m_event); }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { SetEvent(m_event); }
    void WaitForNotification() { WaitForSingleObject(m_event, INFINITE); }

private:
    HANDLE m_event;
};

}  // namespace internal
}  // namespace testing

#endif
#endif
