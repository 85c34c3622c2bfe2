// The texts that fill the main dialog's messages: the drive's model (%1) and
// the new firmware version (%2).
#pragma once

#include "framework/CString.h"

class CUpdateTarget {
public:
    virtual ~CUpdateTarget() {}

    // The model from a drive's product identification: at most its first 16
    // characters, without trailing blanks (the first character always stays).
    void SetModel(const CString& text);
    // The version as the user reads it from a firmware revision: its first
    // character, a dot, then its second and third characters, ending at the
    // revision's end: "DAD" gives "D.AD", "D" gives "D.", "" gives "", and a
    // fourth character is dropped.
    void SetNewVersion(const CString& revision);

    CString m_strModel = "RX-318K-P";  // until a drive is selected
    CString m_strNewVersion;           // empty until a firmware file is accepted
};
