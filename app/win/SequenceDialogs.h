// The dialogs of the dialog sequence on Win32: each showing builds a new
// dialog without a parent, runs it modally and destroys it.
#pragma once

#include "app/DialogSequence.h"
#include "app/UpdaterAppCore.h"

class CWin32SequenceDialogs : public CSequenceDialogs {
public:
    // The main dialog works on app's drives and entry list.
    explicit CWin32SequenceDialogs(CUpdaterAppCore& app) : m_app(app) {}

    int RunConsentDialog() override;
    int RunMainDialog() override;

private:
    CUpdaterAppCore& m_app;
};
