// The user's road through the real program under the robot: the test build
// copied as ZvpUpdater.exe into a fresh folder, which is its current folder
// and holds the case's firmware files, run on a machine of simulated drives
// (ZVP_TEST_DRIVES); the robot waits for its dialogs and boxes, reads them,
// and presses their buttons by posting, every wait bounded. What a window
// must show is read from the program's own resources and formatted with
// the framework's FormatMessage (through CMessage, tests/ui/MessageText.h).
// With ZVP_ROAD_LANGUAGE_MODULE set, that module lies beside the program
// under the name the system locale chooses (ZvpUpdater_JP.DLL and so on),
// and every text is read from it instead: the program must show it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "robot/win/MessageBoxReader.h"
#include "robot/win/Process.h"
#include "robot/win/ProgramWindows.h"
#include "sim/SimLog.h"
#include "tests/ui/BreakingTransport.h"
#include "tests/ui/MainDialogRows.h"
#include "ui/Message.h"

namespace road_test {

// The machine and the seams of one run.
struct CRoadSetup {
    std::string drives = "E:";       // ZVP_TEST_DRIVES
    int breakOn = kNeverBreak;       // ZVP_TEST_BREAK
    std::string table;               // ZVP_TEST_ENTRY_TABLE; empty: the program's own
    std::string restart;             // ZVP_TEST_RESTART
    std::string swap;                // ZVP_TEST_SWAP: the file replaced by NAME.swap
    std::vector<ui_test::File> files;  // beside the program
    bool shipped = false;            // the shipped program instead of the test build
    // The current folder is another, empty one, not the program's.
    bool elsewhere = false;
};

// The test build's drive log (sim/SimLog.h): every packet that reached the
// simulated machine, and every drive at the end.
struct CDriveLog {
    std::vector<SimCommandRecord> packets;
    std::vector<SimDriveRecord> drives;
};

// The caption of every box: the base name of the program's file.
constexpr const wchar_t* kCaption = L"ZvpUpdater";

class CRoad {
public:
    // Starts the program in a fresh folder named after the running test and
    // caseName.
    CRoad(const std::string& caseName, const CRoadSetup& setup);
    ~CRoad();
    CRoad(const CRoad&) = delete;
    CRoad& operator=(const CRoad&) = delete;

    // The next dialog of that kind ("consent", "main", "progress"); null,
    // with a failure, when none comes in time.
    HWND WaitForDialog(const std::string& kind);
    // The next message box, read; its window null, with a failure, when none
    // comes in time.
    robot::CMessageBoxInfo WaitForBox();

    // Presses a button by posting, then waits for window to close when it
    // should (a box, or a dialog that the press ends).
    void Press(HWND window, int id, bool closes = false);
    // The user picks the list's entry index in the main dialog: selected,
    // then the list's notification.
    void SelectDrive(HWND mainDialog, int index);

    // The text that message shows, from the program's resources; the
    // description of one as tests/ui/MessageText.h writes it.
    std::string Text(const CMessage& message) const;
    std::string Text(const std::string& description) const;
    // A resource of the language module, else of the program's file, its
    // bytes; empty when neither has it.
    std::string Resource(const wchar_t* type, UINT id) const;
    // A box as it must show: this caption, the text, the buttons and the
    // icon of a box type (tests/ui/MessageText.h; without an icon the
    // framework's exclamation).
    void ExpectBox(const robot::CMessageBoxInfo& box, const std::string& text,
                   const std::string& type) const;

    // The exit code once the program has ended; 0xFFFF, with a failure,
    // when it does not end in time (it is then dismissed).
    DWORD ExitCode();
    // After the end: the event log and the drive log.
    std::vector<std::string> Events() const;
    CDriveLog DriveLog() const;
    // Whether the process still runs, and its visible windows.
    robot::CProcess& Process() { return m_process; }

    const std::wstring& Folder() const { return m_folder; }
    // Where the texts come from: the language module, else the program.
    HMODULE Texts() const { return m_texts; }
    HMODULE Program() const { return m_resources; }

private:
    std::wstring m_folder;
    std::wstring m_program;
    HMODULE m_resources = nullptr;  // the program's file, for its strings
    HMODULE m_texts = nullptr;      // the language module beside it, else the program's file
    robot::CProcess m_process;
};

using program_windows::CMainShown;
using program_windows::ReadMain;

// Whether every line of the field's text starts a line of the field as it
// is laid out: each CR LF breaks the line there. The position of the first
// line that does not, or -1.
int FirstUnbrokenLine(HWND field);

// How a multi-line field lays out its text: the rows it counts
// (EM_GETLINECOUNT), the text's own lines (each CR LF ends one), and the
// first of those lines that takes more than one row, numbered from 1 with
// its text (0 and empty when every line fits on one row).
struct CFieldRows {
    size_t rows = 0;
    size_t lines = 0;
    size_t firstWrapped = 0;
    std::wstring wrappedText;
};
CFieldRows ReadRows(HWND field);

}  // namespace road_test
