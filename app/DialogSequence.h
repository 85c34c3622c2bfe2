// The dialogs that start-up runs once its checks have passed: the consent
// dialog, then the main dialog, again after every "Back". The Win32 side
// builds and shows the real dialogs; tests give a fake.
#pragma once

class CSequenceDialogs {
public:
    virtual ~CSequenceDialogs() {}

    // Each builds a new dialog without a parent, shows it modally, destroys
    // it and returns the result it ended with: kIdOk, kIdCancel or, for the
    // main dialog, kIdBack (framework/MessageBoxType.h); -1 when it could not
    // be shown.
    virtual int RunConsentDialog() = 0;
    virtual int RunMainDialog() = 0;
};
