// An event object, owned: the handle is closed with the object.
#pragma once

#include <windows.h>

class CEvent {
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr)
        : m_hObject(::CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName))
    {
    }
    virtual ~CEvent()
    {
        if (m_hObject != nullptr)
            ::CloseHandle(m_hObject);
    }
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    HANDLE m_hObject;  // null when the system could not create the event
};
