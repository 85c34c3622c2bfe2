// A note that a build of the program sets once at start-up, before any
// dialog opens, when its windows must say something of the build itself
// (the demonstration build: its drive is simulated). The dialog base
// appends it to its fixed title and the About box shows it on a line of
// its own. The shipped program never sets one, so its title stays the
// fixed one and its About box has no such line.
#pragma once

#include "framework/CString.h"

// The control that shows the note in the About box; it exists only there,
// and only while a note is set.
constexpr int kDialogNoteLineId = 1030;

void SetDialogNote(const char* note);
// Empty until a note is set.
const CString& GetDialogNote();
// The base title with the note: "TITLE - NOTE", or the title alone.
CString TitleWithNote(const char* title);
