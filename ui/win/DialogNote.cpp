/*
 * Keeps one note string for the whole process, built on first use, and joins it to a title on
 * request.
 */
#include "ui/win/DialogNote.h"

namespace {

CString& Note()
{
    static CString note;
    return note;
}

}  // namespace

void SetDialogNote(const char* note)
{
    Note() = note;
}

const CString& GetDialogNote()
{
    return Note();
}

CString TitleWithNote(const char* title)
{
    CString text(title);
    if (!Note().IsEmpty()) {
        text += " - ";
        text += Note();
    }
    return text;
}
