// Reads a dialog template (the classic DLGTEMPLATE layout that DIALOG
// statements compile to) from a module's resources, so that tests can hold
// it against what the dialog must look like.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Styles and place, in dialog units: of the dialog or of one control.
struct DialogFrame {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogItem {
    DialogFrame frame;
    WORD id = 0;
    std::string className;  // lower case; the predefined classes by name
    std::string text;       // a resource ordinal as "#n"
};

struct DialogTemplate {
    DialogFrame frame;
    std::string menu;
    std::string className;
    std::string caption;
    WORD pointSize = 0;  // with DS_SETFONT only
    std::string font;
    std::vector<DialogItem> items;  // in template order
};

// Empty when the template was read; otherwise what is wrong with it.
std::string ReadDialogTemplate(HMODULE module, UINT id, DialogTemplate& result);
