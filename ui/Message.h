// A text that the main dialog shows the user, as the dialog's flow chooses
// it: strings of the string table, each with its inserts, and texts compiled
// into the program, one after the other. The window that shows it composes
// the text from the current resource module.
#pragma once

#include <functional>
#include <vector>

#include "framework/CString.h"
#include "framework/Types.h"

class CMessage {
public:
    struct Part {
        unsigned m_nStringId = 0;        // a string of the string table; 0 for m_strText
        CString m_strText;               // a compiled-in text, shown as it is
        std::vector<CString> m_inserts;  // %1, %2, ... of the string
    };

    // The string id, its %1, %2, ... filled with inserts.
    static CMessage String(unsigned id, std::vector<CString> inserts = {});
    // A text compiled into the program.
    static CMessage Text(const CString& text);
    // This message followed by next.
    CMessage Then(const CMessage& next) const;

    // The whole text: every string taken through loadString and filled in
    // with CString::FormatMessage (so its bare line feeds become CR LF, as
    // Windows' FormatMessage makes them), every compiled-in text unchanged.
    // FALSE when a string is missing (loadString gives an empty one) or
    // cannot be formatted; that part is then left out.
    BOOL Compose(const std::function<CString(unsigned)>& loadString, CString& text) const;

    std::vector<Part> m_parts;
};
