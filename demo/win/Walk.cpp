// DemoWalk.exe: walks the demonstration build through the user's road from
// outside its process, as a user would, with the robot (robot/):
//
//   DemoWalk.exe update|restart|refusal PROGRAM FOLDER
//
// PROGRAM (ZvpUpdaterDemo.exe) runs with FOLDER as its current folder,
// which holds its firmware file RX-318K-P_DAD.ZVP. Each step waits for a
// window of the program (every wait bounded), checks what it shows against
// the program's own resources, saves FOLDER\screenshots\NN-STEP.png, and
// answers; one line per step goes to standard output as it is done. Where
// the system locale chooses a language module and PROGRAM has one beside it
// (ZvpUpdaterDemo_JP.DLL and so on), every text is checked against that
// module's resources instead: the program must show its language.
//
//   update   the agreement, the drive, the About box, Update and its
//            confirmation, the progress window seen to move, the success
//            box whose restart question is answered No; the program ends
//            with exit code 0 and the drive reports the file's revision
//   restart  the same with the restart question answered Yes: the box
//            that says Windows is not restarted, OK, exit code 0
//   refusal  the same file on a drive whose hardware takes only DAE
//            firmware (ZVP_DEMO_DRIVE_TAKES=DAE), so that the file is one
//            for another revision: the agreement, the drive, Update and its
//            confirmation, the progress window, the drive's refusal (string
//            109); the program ends with exit code 1 and the drive keeps
//            its revision D.AB
//
// At the end FOLDER holds exit-code (the program's exit code) and the
// program's drive.log. Exit code 0 when every step saw what it should, 1
// at the first that did not (the line says which and why; the program is
// then dismissed), 2 for wrong usage.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/ZvpFormat.h"
#include "demo/win/Demo.h"
#include "res/resource.h"
#include "robot/win/Capture.h"
#include "robot/win/MessageBoxReader.h"
#include "robot/win/Paths.h"
#include "robot/win/Process.h"
#include "robot/win/ProgramWindows.h"
#include "robot/win/Window.h"
#include "sim/SimLog.h"
#include "ui/Message.h"
#include "ui/win/DialogNote.h"
#include "ui/win/UpdaterDialog.h"

namespace {

using namespace robot;
using program_windows::CMainShown;

constexpr DWORD kFirstWindowWait = 30000;  // a cold Wine session starts slowly
constexpr DWORD kDownloadWait = 30000;     // the save alone takes 3 s
constexpr const char* kFirmwareFile = "RX-318K-P_DAD.ZVP";
constexpr const char* kModel = "RX-318K-P";
constexpr const char* kVersion = "D.AD";
// The simulated drive as the drive list names it.
constexpr const char* kDriveName = "E: KELM     RX-318K-P        D.AB[0]";

// What a step saw that it should not have.
struct CStepFailed {
    std::string why;
};

void Require(bool ok, const std::string& why)
{
    if (!ok)
        throw CStepFailed{why};
}

std::string Narrow(const std::wstring& text)
{
    return ToCodePage(text);
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\r')
            quoted += "\\r";
        else if (c == '\n')
            quoted += "\\n";
        else
            quoted += c;
    }
    return quoted + "\"";
}

// The language module beside program that the system locale chooses, as
// start-up chooses it; empty when there is none.
std::wstring ChosenModule(const std::wstring& program)
{
    const std::wstring suffix = program_windows::ChosenModuleSuffix();
    const size_t dot = program.find_last_of(L'.');
    if (suffix.empty() || dot == std::wstring::npos)
        return std::wstring();
    const std::wstring module = program.substr(0, dot) + suffix + L".DLL";
    return GetFileAttributesW(module.c_str()) != INVALID_FILE_ATTRIBUTES ? module : std::wstring();
}

// "shows X" when text is expected, else what it shows against what it should.
void RequireText(const std::string& what, const std::string& shown, const std::string& expected)
{
    Require(shown == expected, what + " shows " + Quoted(shown) + ", not " + Quoted(expected));
}

class CWalk {
public:
    CWalk(const std::string& name, const std::wstring& program, const std::wstring& folder)
        : m_name(name), m_program(program), m_folder(folder)
    {
        m_resources = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        m_moduleName = ChosenModule(program);
        m_texts = m_moduleName.empty()
                      ? m_resources
                      : LoadLibraryExW(m_moduleName.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        SetDialogNote(kDemoNote);
        m_title = TitleWithNote(CUpdaterDialog::kTitle).GetString();
    }
    ~CWalk()
    {
        if (m_texts != nullptr && m_texts != m_resources)
            FreeLibrary(m_texts);
        if (m_resources != nullptr)
            FreeLibrary(m_resources);
    }
    CWalk(const CWalk&) = delete;
    CWalk& operator=(const CWalk&) = delete;

    // Runs the walk; false after the first step that failed.
    bool Run()
    {
        try {
            Require(m_resources != nullptr, "the program's resources cannot be read");
            Require(m_texts != nullptr, "the language module cannot be read");
            if (!m_moduleName.empty())
                Print("walk " + m_name + ": the texts of " +
                      Narrow(m_moduleName.substr(m_moduleName.find_last_of(L'\\') + 1)));
            CLaunch launch;
            launch.program = m_program;
            launch.currentDir = m_folder;
            launch.environment = {{FromCodePage(kDemoDriveTakes),
                                   m_name == "refusal" ? L"DAE" : L"DAD"}};
            Require(m_process.Start(launch), "the program does not start: " + m_process.Error());
            for (const CStep& step : Steps()) {
                Begin(step.name);
                (this->*step.run)();
            }
        } catch (const CStepFailed& failed) {
            std::string line = failed.why;
            DWORD code = 0;
            if (!m_process.IsRunning() && m_process.WaitForExit(code, 0))
                line += " (the program has ended with exit code " + std::to_string(code) + ")";
            Print(m_stepName + ": FAILED: " + line);
            m_process.Dismiss();
            Print("walk " + m_name + ": FAILED at step " + m_stepName);
            return false;
        }
        Print("walk " + m_name + ": passed, " + std::to_string(m_step) + " steps; " + m_summary);
        return true;
    }

private:
    // One step: its name in the line and the screenshot's, and what it does
    // and checks; it ends with Done, or throws CStepFailed.
    struct CStep {
        const char* name;
        void (CWalk::*run)();
    };

    // The walks, step by step.
    std::vector<CStep> Steps() const
    {
        if (m_name == "refusal")
            return {{"agreement", &CWalk::Agreement},
                    {"drive", &CWalk::DriveReady},
                    {"confirmation", &CWalk::Confirmation},
                    {"progress", &CWalk::ProgressClosing},
                    {"refusal", &CWalk::Refusal},
                    {"end", &CWalk::EndRefused}};
        if (m_name == "restart")
            return {{"agreement", &CWalk::Agreement},
                    {"drive", &CWalk::DriveReady},
                    {"about", &CWalk::About},
                    {"confirmation", &CWalk::Confirmation},
                    {"progress", &CWalk::ProgressMoving},
                    {"success", &CWalk::SuccessRestartYes},
                    {"restart", &CWalk::RestartAnnounced},
                    {"end", &CWalk::EndUpdated}};
        return {{"agreement", &CWalk::Agreement},
                {"drive", &CWalk::DriveReady},
                {"about", &CWalk::About},
                {"confirmation", &CWalk::Confirmation},
                {"progress", &CWalk::ProgressMoving},
                {"success", &CWalk::SuccessRestartNo},
                {"end", &CWalk::EndUpdated}};
    }

    // --- the steps and their checks ---
    void Agreement()
    {
        HWND consent = WaitFor("consent", kFirstWindowWait);
        RequireText("the title", Narrow(ReadText(consent)), m_title);
        RequireText("the agreement", Narrow(ReadText(GetDlgItem(consent, IDC_AGREEMENT_TEXT))),
                    Resource(L"LICENSE", IDR_LICENSE));
        RequireText("the prompt", Narrow(ReadText(GetDlgItem(consent, IDC_CONSENT_PROMPT))),
                    Text(CMessage::String(IDS_CONSENT_PROMPT)));
        RequireTemplateTexts(consent, IDD_CONSENT);
        const std::string shot = Shoot(consent);
        PressAndWait(consent, IDOK);
        Done(Quoted(m_title) + ": the agreement and its prompt; I Agree", shot);
    }

    void DriveReady()
    {
        m_main = WaitFor("main", kDefaultWait);
        RequireText("the title", Narrow(ReadText(m_main)), m_title);
        const CMainShown shown = program_windows::ReadMain(m_main);
        Require(shown.drives.size() == 1 && Narrow(shown.drives[0]) == kDriveName &&
                    shown.selected == 0 && shown.listEnabled,
                std::string("the drive list does not hold just ") + Quoted(kDriveName) + ", selected");
        RequireText("the message field", Narrow(shown.message),
                    Text(CMessage::String(IDS_READY_TO_UPDATE, {kModel, kVersion})
                             .Then(CMessage::Text("\r\n\r\n"))
                             .Then(CMessage::String(IDS_UPDATE_CAUTIONS, {kModel}))));
        Require(shown.updateEnabled, "Update is disabled");
        RequireTemplateTexts(m_main, IDD_MAIN);
        const std::string shot = Shoot(m_main);
        Done(Quoted(kDriveName) + " ready for firmware revision " + kVersion + ", Update enabled", shot);
    }

    void About()
    {
        Require(PostMessageW(m_main, WM_SYSCOMMAND, IDM_ABOUTBOX, 0), "the system menu cannot be used");
        HWND about = WaitFor("about", kDefaultWait);
        RequireTemplateTexts(about, IDD_ABOUTBOX);
        RequireText("its note line", Narrow(ReadText(GetDlgItem(about, kDialogNoteLineId))),
                    kDemoNote);
        const std::string shot = Shoot(about);
        PressAndWait(about, IDOK);
        Done("the About box says " + Quoted(kDemoNote) + "; OK", shot);
    }

    void Confirmation()
    {
        Require(PostCommand(m_main, IDOK), "Update cannot be pressed");
        const CMessageBoxInfo box = WaitForBox(kDefaultWait);
        ExpectBox(box, Text(CMessage::String(IDS_CONFIRM_UPDATE, {kModel, kVersion})),
                  {IDYES, IDNO}, "question");
        const std::string shot = Shoot(box.window);
        PressAndWait(box.window, IDYES);
        Done("Update: " + Quoted(Narrow(box.text)) + "; Yes", shot);
    }

    // The progress window with its title and text; seen to move, the
    // screenshot waits for its bar to step on.
    void ProgressMoving() { SeeTheProgressWindow(true); }
    void ProgressClosing() { SeeTheProgressWindow(false); }

    void SuccessRestartNo() { Success(false); }
    void SuccessRestartYes() { Success(true); }
    void Success(bool restart)
    {
        const CMessageBoxInfo done = WaitForBox(kDownloadWait);
        Require(!IsWindow(m_progress) || !IsWindowVisible(m_progress),
                "the progress window is still open");
        ExpectBox(done, Text(CMessage::String(IDS_UPDATE_DONE)), {IDYES, IDNO}, "warning");
        Require(GetWindow(done.window, GW_OWNER) == m_main, "the box is not in front of the main dialog");
        const std::string shot = Shoot(done.window);
        PressAndWait(done.window, restart ? IDYES : IDNO);
        Done(std::string("\"Firmware has been updated successfully.\" asks to restart; ") +
                 (restart ? "Yes" : "No"),
             shot);
    }

    void RestartAnnounced()
    {
        const CMessageBoxInfo box = WaitForBox(kDefaultWait);
        ExpectBox(box, kDemoRestartText, {IDOK}, "information");
        const std::string shot = Shoot(box.window);
        PressAndWait(box.window, IDOK);
        Done(Quoted(Narrow(box.text)) + "; OK", shot);
    }

    void EndUpdated()
    {
        Require(WaitForWindowGone(m_main), "the main dialog stays open");
        const DWORD code = ExitCode();
        Require(code == 0, "the exit code is " + std::to_string(code) + ", not 0");
        const ZvpHeader file = ReadFirmwareHeader();
        const SimDriveRecord drive = FinalDrive();
        Require(drive.revision == "DAD" && drive.vendorRevision == "DAD",
                "the drive reports revision " + drive.revision + " (vendor INQUIRY " +
                    drive.vendorRevision + "), not DAD");
        char checksum[8] = {};
        std::snprintf(checksum, sizeof checksum, "0x%04X", file.checksum);
        Require(drive.taken == 1 && drive.dataBytes == file.dataSize && drive.checksum == checksum,
                "the drive took " + std::to_string(drive.taken) + " downloads, " +
                    std::to_string(drive.dataBytes) + " data bytes, checksum " + drive.checksum +
                    "; the file holds " + std::to_string(file.dataSize) + ", checksum " + checksum);
        const SimCommandRecord save = m_commands.back();
        Require(save.name == "WRITE BUFFER" && save.cdb.size() > 1 && (save.cdb[1] & 0x1F) == 7 &&
                    save.outcome == "GOOD",
                "the last command is not a WRITE BUFFER mode 7 that ended GOOD");
        char seconds[16] = {};
        std::snprintf(seconds, sizeof seconds, "%.1f", save.microseconds / 1e6);
        Done("exit code 0, Windows not restarted; " + CommandCount() + ", the save took " + seconds +
                 " s; E: now reports DAD (" + std::to_string(drive.dataBytes) + " data bytes, checksum " +
                 drive.checksum + ", as in the file)",
             std::string());
        m_summary = "exit code 0; E: D.AB -> DAD";
    }

    void Refusal()
    {
        const CMessageBoxInfo refused = WaitForBox(kDownloadWait);
        ExpectBox(refused, Text(CMessage::String(IDS_FILE_NOT_FOR_DRIVE, {kModel})), {IDOK},
                  "error");
        const std::string shot = Shoot(refused.window);
        PressAndWait(refused.window, IDOK);
        Done(Quoted(Narrow(refused.text)) + " with the error icon; OK", shot);
    }

    void EndRefused()
    {
        Require(WaitForWindowGone(m_main), "the main dialog stays open");
        const DWORD code = ExitCode();
        Require(code == 1, "the exit code is " + std::to_string(code) + ", not 1");
        const SimDriveRecord drive = FinalDrive();
        Require(drive.revision == "D.AB" && drive.vendorRevision == "D.AB" && drive.taken == 0,
                "the drive reports revision " + drive.revision + " after " +
                    std::to_string(drive.taken) + " downloads, not D.AB after none");
        bool headerRefused = false, blockSent = false;
        for (const SimCommandRecord& c : m_commands) {
            const int mode = c.name == "WRITE BUFFER" && c.cdb.size() > 1 ? (c.cdb[1] & 0x1F) : -1;
            headerRefused = headerRefused || (mode == 4 && c.outcome == "CHECK CONDITION 5/26/00");
            blockSent = blockSent || mode == 6;
        }
        Require(headerRefused && !blockSent,
                "drive.log does not show the header block refused with 5/26/00 and no data block sent");
        Done("exit code 1; " + CommandCount() +
                 ": the header block refused with 5/26/00, no data sent; E: keeps D.AB",
             std::string());
        m_summary = "exit code 1; E: keeps D.AB";
    }

    void SeeTheProgressWindow(bool moving)
    {
        m_progress = WaitFor("progress", kDefaultWait);
        const std::string title = Narrow(ReadText(m_progress));
        RequireText("its title", title, Text(CMessage::String(IDS_UPDATING_TITLE)));
        RequireText("its text", Narrow(ReadText(GetDlgItem(m_progress, IDC_PROGRESS_TEXT))),
                    Text(CMessage::String(IDS_UPDATING_TEXT)));
        HWND bar = GetDlgItem(m_progress, IDC_PROGRESS_BAR);
        const int first = static_cast<int>(program_windows::Send(bar, PBM_GETPOS));
        int now = first;
        if (moving) {
            // The bar steps every 500 ms of the window's own timer, and the
            // save alone keeps the window open for 3 s; a loaded machine
            // may be slow to give the window its first tick.
            const DWORD start = GetTickCount();
            while (now == first && IsWindowVisible(m_progress) && GetTickCount() - start < kDownloadWait) {
                Sleep(10);
                now = static_cast<int>(program_windows::Send(bar, PBM_GETPOS));
            }
            Require(now != first, "the bar does not move from " + std::to_string(first));
        }
        const std::string shot = Shoot(m_progress);
        Done(Quoted(title) +
                 (moving ? ", the bar moving from " + std::to_string(first) + " to " + std::to_string(now)
                         : std::string(", closing at its first tick")),
             shot);
    }

    // --- steps ---
    void Begin(const char* name)
    {
        char number[8] = {};
        std::snprintf(number, sizeof number, "%02d", ++m_step);
        m_stepName = m_name + " " + number + " " + name;
        m_shotName = std::string(number) + "-" + name;
    }
    void Done(const std::string& seen, const std::string& shot)
    {
        Print(m_stepName + ": " + seen + (shot.empty() ? std::string() : " [" + shot + "]"));
    }
    // The screenshot of the step, FOLDER\screenshots\NN-STEP.png; its path
    // from FOLDER.
    std::string Shoot(HWND window)
    {
        Require(SaveScreenshot(window, m_shotName), "its screenshot did not settle");
        return "screenshots/" + m_shotName + ".png";
    }
    // Texts are in the system's code page; the line goes out as UTF-8, for
    // the terminal and the log of the machine that runs Wine.
    static void Print(const std::string& line)
    {
        std::printf("%s\n", ToCodePage(FromCodePage(line), CP_UTF8).c_str());
        std::fflush(stdout);
    }

    // --- the program's windows ---
    HWND WaitFor(const char* kind, DWORD timeout)
    {
        HWND window = program_windows::WaitForDialog(m_process.GetId(), kind, timeout);
        Require(window != nullptr, std::string("no ") + kind + " window came");
        return window;
    }
    CMessageBoxInfo WaitForBox(DWORD timeout)
    {
        CMessageBoxInfo box;
        HWND window = WaitForMessageBox(m_process.GetId(), timeout);
        Require(window != nullptr && ReadMessageBox(window, box), "no message box came");
        return box;
    }
    void ExpectBox(const CMessageBoxInfo& box, const std::string& text,
                   const std::vector<int>& buttons, const char* icon)
    {
        RequireText("the box's caption", Narrow(box.caption), "ZvpUpdaterDemo");
        RequireText("the box", Narrow(box.text), text);
        Require(box.ButtonIds() == buttons, "the box has other buttons");
        RequireText("the box's icon", SystemIconName(box.icon), icon);
    }
    // Posted: a press may open a modal box.
    void PressAndWait(HWND window, int id)
    {
        Require(PostCommand(window, id), "the button cannot be pressed");
        Require(WaitForWindowGone(window), "the window does not close");
    }
    DWORD ExitCode()
    {
        DWORD code = 0;
        Require(m_process.WaitForExit(code), "the program does not end");
        std::ofstream(ToCodePage(m_folder + L"exit-code")) << code << "\n";
        return code;
    }

    // --- what the program holds and wrote ---
    void RequireTemplateTexts(HWND dialog, UINT id) const
    {
        const std::string missing = program_windows::MissingTemplateTexts(dialog, id, m_texts, m_resources);
        Require(missing.empty(), missing);
    }
    std::string Text(const CMessage& message) const
    {
        std::string text;
        Require(program_windows::ProgramText(m_texts, message, text),
                "a string of the program is missing");
        return text;
    }
    std::string Resource(const wchar_t* type, UINT id) const
    {
        HMODULE from = FindResourceW(m_texts, MAKEINTRESOURCEW(id), type) != nullptr ? m_texts : m_resources;
        HRSRC found = FindResourceW(from, MAKEINTRESOURCEW(id), type);
        Require(found != nullptr, "the program has no agreement text");
        const void* data = LockResource(LoadResource(from, found));
        return std::string(static_cast<const char*>(data), SizeofResource(from, found));
    }
    ZvpHeader ReadFirmwareHeader() const
    {
        std::ifstream in(ToCodePage(m_folder + FromCodePage(kFirmwareFile)), std::ios::binary);
        std::vector<uint8_t> head(kZvpHeadLength);
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        ZvpHeader header;
        Require(in.good() && ParseZvpHeader(head.data(), head.size(), header),
                std::string("the firmware file ") + kFirmwareFile + " cannot be read");
        return header;
    }
    // drive.log read: its commands kept, its one drive returned.
    SimDriveRecord FinalDrive()
    {
        std::ifstream in(ToCodePage(m_folder + FromCodePage(kDemoDriveLog)));
        std::vector<SimDriveRecord> drives;
        for (std::string line; std::getline(in, line);) {
            SimCommandRecord command;
            SimDriveRecord drive;
            if (ParseSimCommand(line, command))
                m_commands.push_back(command);
            else if (ParseSimDrive(line, drive))
                drives.push_back(drive);
            else
                Require(false, std::string(kDemoDriveLog) + " holds a line it should not: " + line);
        }
        Require(drives.size() == 1 && drives[0].name == "E:" && !m_commands.empty(),
                std::string(kDemoDriveLog) + " does not hold the commands and the one drive E:");
        return drives[0];
    }
    std::string CommandCount() const
    {
        return std::string(kDemoDriveLog) + ": " + std::to_string(m_commands.size()) + " commands";
    }

    std::string m_name;
    std::wstring m_program;
    std::wstring m_folder;  // ends in a backslash
    HMODULE m_resources = nullptr;
    std::wstring m_moduleName;   // the language module whose texts it shows
    HMODULE m_texts = nullptr;   // that module, else the program
    std::string m_title;
    CProcess m_process;
    HWND m_main = nullptr;      // the main dialog, once the drive step saw it
    HWND m_progress = nullptr;  // the progress window, once seen
    int m_step = 0;
    std::string m_stepName;
    std::string m_shotName;
    std::vector<SimCommandRecord> m_commands;
    std::string m_summary;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string walk = argc == 4 ? argv[1] : "";
    if (walk != "update" && walk != "restart" && walk != "refusal") {
        std::fprintf(stderr, "usage: DemoWalk.exe update|restart|refusal PROGRAM FOLDER\n");
        return 2;
    }
    std::wstring folder = FromHostPath(argv[3]);
    if (folder.back() != L'\\')
        folder += L'\\';
    SetEnvironmentVariableW(L"ZVP_SCREENSHOT_DIR", (folder + L"screenshots").c_str());
    CWalk run(walk, FromHostPath(argv[2]), folder);
    return run.Run() ? 0 : 1;
}
