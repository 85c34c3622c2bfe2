/*
 * Recognises the program's dialogs by the controls they hold, reads the main dialog, and checks
 * shown texts against resources. WaitForDialog polls DialogKind, which sends no messages of its
 * own for the control checks, while ReadMain queries the drive list through the bounded Send.
 * ProgramText and MissingTemplateTexts take the expected texts from a module's string table and
 * dialog templates.
 */
#include "robot/win/ProgramWindows.h"

#include "res/resource.h"
#include "robot/win/MessageBoxReader.h"
#include "robot/win/Paths.h"
#include "robot/win/Window.h"
#include "robot/win/DialogTemplate.h"

namespace program_windows {

using namespace robot;

DWORD_PTR Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stays 0 when the window hangs or the time runs out, so a caller cannot tell that from a real
    // answer of 0.
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kMessageWait, &answer);
    return answer;
}

HWND WaitForDialog(DWORD processId, const std::string& kind, DWORD timeout)
{
    CWindowQuery query;
    query.processId = processId;
    query.className = L"#32770";
    const DWORD start = GetTickCount();
    for (;;) {
        for (HWND window : ListWindows(query)) {
            const std::string found = DialogKind(window);
            // An empty kind accepts any dialog but a message box; otherwise the kind must match
            // exactly.
            if (kind.empty() ? found != "box" : found == kind)
                return window;
        }
        if (GetTickCount() - start >= timeout)
            return nullptr;
        Sleep(10);
    }
}

std::string DialogKind(HWND window)
{
    if (ReadClassName(window) != L"#32770")
        return std::string();
    // The first match decides. A new dialog needs a control id of its own and a test before the
    // last return, or it is reported as "dialog".
    if (IsMessageBox(window))
        return "box";
    if (GetDlgItem(window, IDC_AGREEMENT_TEXT) != nullptr)
        return "consent";
    if (GetDlgItem(window, IDC_DRIVE_LIST) != nullptr)
        return "main";
    if (GetDlgItem(window, IDC_PROGRESS_BAR) != nullptr)
        return "progress";
    if (GetDlgItem(window, IDC_BUILD_CODE) != nullptr)
        return "about";
    return "dialog";
}

CMainShown ReadMain(HWND mainDialog)
{
    CMainShown shown;
    HWND list = GetDlgItem(mainDialog, IDC_DRIVE_LIST);
    // CB_ERR becomes -1 here, so the loop does not run and the list stays empty.
    const int count = static_cast<int>(Send(list, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        // One character more than the text, for the terminator that CB_GETLBTEXT writes.
        std::wstring item(Send(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i)) + 1, L'\0');
        const DWORD_PTR copied =
            Send(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item[0]));
        // The count leaves out the terminator: for "C:" the buffer has 3 characters, 2 are copied,
        // and the resize drops the zero. CB_ERR as an unsigned value is larger than any buffer and
        // gives an empty entry.
        item.resize(copied < item.size() ? copied : 0);
        shown.drives.push_back(item);
    }
    // Through the signed type, CB_ERR for no selection becomes -1.
    shown.selected = static_cast<int>(static_cast<LRESULT>(Send(list, CB_GETCURSEL)));
    shown.listEnabled = IsWindowEnabled(list) != FALSE;
    shown.updateEnabled = IsWindowEnabled(GetDlgItem(mainDialog, IDOK)) != FALSE;
    shown.message = ReadText(GetDlgItem(mainDialog, IDC_MESSAGE));
    return shown;
}

bool ProgramText(HMODULE program, const CMessage& message, std::string& text)
{
    CString composed;
    const BOOL whole = message.Compose(
        [program](unsigned id) {
            char buffer[4096] = {};
            // An id the module does not have loads with length 0 and gives an empty string.
            const int length = LoadStringA(program, id, buffer, sizeof buffer);
            return CString(buffer, length);
        },
        composed);
    // Assigned even when the result is false, so a caller can still show what was composed.
    text.assign(composed.GetString(), static_cast<size_t>(composed.GetLength()));
    return whole != FALSE;
}

std::wstring ChosenModuleSuffix()
{
    char language[8] = {};
    // The locale's language id as four hex digits. Only the exact ids below match: German of
    // Germany is 0407, while Austria's 0C07 gets no suffix. If the call fails, language stays
    // empty and so does the suffix.
    GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_ILANGUAGE, language, sizeof language);
    const std::string id = language;
    return id == "0404" ? L"_CN" : id == "0407" ? L"_DE" : id == "0411" ? L"_JP" : L"";
}

std::string MissingTemplateTexts(HWND dialog, UINT id, HMODULE texts, HMODULE program)
{
    DialogTemplate shape;
    // The program's own template is read only when texts has none that can be read. A failed read
    // leaves shape untouched, so nothing of the first attempt mixes into the second.
    if (!ReadDialogTemplate(texts, id, shape).empty()) {
        const std::string error = ReadDialogTemplate(program, id, shape);
        if (!error.empty())
            return error;
    }
    if (id == IDD_ABOUTBOX && ToCodePage(ReadText(dialog), CP_UTF8) != shape.caption)
        return "the caption is not " + shape.caption;
    for (const DialogItem& item : shape.items) {
        // Other classes hold contents rather than fixed labels, and a text such as "#101" names a
        // resource, not words on the screen.
        if ((item.className != "button" && item.className != "static") || item.text.empty() ||
            item.text[0] == '#')
            continue;
        const std::wstring text = FromCodePage(item.text, CP_UTF8);
        // Looks among the dialog's direct children for one with this class and exactly this text.
        // Class names match without case, so the template's "button" finds a "Button".
        if (FindWindowExW(dialog, nullptr, FromCodePage(item.className).c_str(), text.c_str()) == nullptr)
            return "no " + item.className + " shows " + item.text;
    }
    return std::string();
}

}  // namespace program_windows
