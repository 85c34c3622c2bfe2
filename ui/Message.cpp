/*
 * Builds a message as a list of parts, which Compose later turns into one text in their order; no
 * string is loaded until then.
 */
#include "ui/Message.h"

#include <utility>

CMessage CMessage::String(unsigned id, std::vector<CString> inserts)
{
    CMessage message;
    Part part;
    part.m_nStringId = id;
    part.m_inserts = std::move(inserts);
    message.m_parts.push_back(std::move(part));
    return message;
}

CMessage CMessage::Text(const CString& text)
{
    CMessage message;
    Part part;
    part.m_strText = text;
    message.m_parts.push_back(std::move(part));
    return message;
}

CMessage CMessage::Then(const CMessage& next) const
{
    // Works on a copy, so neither message changes and one may even be appended to itself.
    CMessage both = *this;
    both.m_parts.insert(both.m_parts.end(), next.m_parts.begin(), next.m_parts.end());
    return both;
}

BOOL CMessage::Compose(const std::function<CString(unsigned)>& loadString, CString& text) const
{
    text.Empty();
    BOOL whole = TRUE;
    for (const Part& part : m_parts) {
        if (part.m_nStringId == 0) {
            text += part.m_strText;
            continue;
        }
        const CString format = loadString(part.m_nStringId);
        std::vector<const char*> inserts;
        for (const CString& insert : part.m_inserts)
            inserts.push_back(insert.GetString());
        // FormatMessageList gets this closing null in the array, but not in the count.
        inserts.push_back(nullptr);
        CString filled;
        if (format.IsEmpty() ||
            !filled.FormatMessageList(format, inserts.data(),
                                      static_cast<int>(part.m_inserts.size()))) {
            // The remaining parts are still composed: if the second of three fails, text holds the
            // first and third, and the result is FALSE.
            whole = FALSE;
            continue;
        }
        text += filled;
    }
    return whole;
}
