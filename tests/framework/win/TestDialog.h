// A dialog for tests, made on the dialog class under test: once the dialog
// is on the screen it runs its steps one by one, each from a message it posts
// to itself, so that whatever a step posts is handled before the next step
// runs. A step ends the dialog (EndDialog, or a posted command). Every run
// is bounded: after kWatchdogMilliseconds a timer closes the boxes this
// dialog owns and ends it with kTimedOut. Dialogs of the program are driven
// from outside instead, by the robot (tests/robot/win/RobotThread.h).
#pragma once

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

template <class Base>
class CTestDialog : public Base {
public:
    using Step = std::function<void(CTestDialog&)>;
    static constexpr int kTimedOut = 0x7E57;
    static constexpr UINT kWatchdogMilliseconds = 10000;

    template <class... Args>
    explicit CTestDialog(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }

    CTestDialog& Then(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        ::PostMessageA(this->m_hWnd, message, wParam, lParam);
    }
    void PostCommand(int nID, UINT nCode = BN_CLICKED) { Post(WM_COMMAND, MAKEWPARAM(nID, nCode)); }

    UINT m_firstMessage = 0;  // the first message the object was given

protected:
    BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (m_firstMessage == 0)
            m_firstMessage = message;
        if (message == WM_INITDIALOG) {
            m_bShown = false;
            ::SetTimer(this->m_hWnd, kWatchdogTimer, kWatchdogMilliseconds, nullptr);
        }
        // The dialog manager shows a modal dialog once its queue is first empty.
        if (message == WM_SHOWWINDOW && wParam && !m_bShown) {
            m_bShown = true;
            Post(kStepMessage, 0);
        }
        if (message == kStepMessage) {
            const size_t index = wParam;
            if (index < m_steps.size()) {
                m_steps[index](*this);
                Post(kStepMessage, index + 1);
            }
            return TRUE;
        }
        if (message == WM_TIMER && wParam == kWatchdogTimer) {
            ::EnumThreadWindows(::GetCurrentThreadId(), EndOwnedBox, reinterpret_cast<LPARAM>(this->m_hWnd));
            this->EndDialog(kTimedOut);
            return TRUE;
        }
        return Base::OnMessage(message, wParam, lParam, result);
    }

private:
    static constexpr UINT kStepMessage = WM_APP + 0x7E;
    static constexpr UINT_PTR kWatchdogTimer = 0x7E57;

    static BOOL CALLBACK EndOwnedBox(HWND hWnd, LPARAM owner)
    {
        if (::GetWindow(hWnd, GW_OWNER) == reinterpret_cast<HWND>(owner))
            ::EndDialog(hWnd, kTimedOut);
        return TRUE;
    }

    std::vector<Step> m_steps;
    bool m_bShown = false;
};
