#include "ui/UpdateTarget.h"

namespace {
constexpr int kModelLength = 16;  // the product identification field
}  // namespace

void CUpdateTarget::SetModel(const CString& text)
{
    const CString model = text.Left(kModelLength);
    int length = model.GetLength();
    while (length > 1 && model.GetAt(length - 1) == ' ')
        --length;
    m_strModel = model.Left(length);
}

void CUpdateTarget::SetNewVersion(const CString& revision)
{
    // The revision ends at its first terminator, wherever the text says it ends.
    const CString text(revision.GetString());
    m_strNewVersion.Empty();
    if (text.IsEmpty())
        return;
    m_strNewVersion = text.Left(1) + "." + text.Mid(1, 2);
}
