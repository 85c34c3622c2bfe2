/*
 * Prepares a folder with the program and its files, starts the program there, and then drives and
 * checks it from outside. Construction fixes the order: files, resources and seams are ready
 * before the process starts, and the process is gone before the destructor frees the modules.
 * Expected texts come from the same resources that the program shows, while the logs it leaves in
 * the folder are read back once it has ended. Failures are mostly recorded without stopping, so
 * callers check for null windows themselves.
 */
#include "tests/app/win/Road.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "framework/MessageBoxType.h"
#include "res/resource.h"
#include "robot/win/Capture.h"
#include "robot/win/Paths.h"
#include "tests/app/win/ProgramRun.h"
#include "tests/robot/win/TestName.h"
#include "tests/ui/MessageText.h"

namespace road_test {

using namespace program_test;
using namespace program_windows;
using namespace robot;

namespace {

const wchar_t kEventLog[] = L"events.log";
const wchar_t kDriveLog[] = L"drives.log";

// A folder name from a test's name: letters, digits, '.', '-' and '_'.
std::wstring FolderName(const std::string& name)
{
    std::string folder = name;
    for (char& c : folder) {
        // The cast keeps isalnum defined for bytes above 0x7F. "I Don't Agree" becomes
        // "I_Don_t_Agree".
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            c = '_';
    }
    return FromCodePage(folder);
}

void WriteFile(const std::wstring& folder, const ui_test::File& file)
{
    std::wstring path = folder + FromCodePage(file.name);
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
    }
    // Slashes are already backslashes here, so the last one ends the folder part; for a plain file
    // name that is the case's folder itself.
    MakeDirectories(path.substr(0, path.find_last_of(L'\\')));
    std::ofstream out(ToCodePage(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    EXPECT_TRUE(out.good()) << ToCodePage(path);
}

std::wstring Hex(int opcode)
{
    wchar_t text[8] = {};
    // At least two digits, padded with zero: 10 gives "0A".
    swprintf(text, 8, L"%02X", opcode);
    return text;
}

}  // namespace

CRoad::CRoad(const std::string& caseName, const CRoadSetup& setup)
{
    m_folder = FreshFolder(L"road\\" + FolderName(CurrentTestName(caseName)));
    m_program = CopyInto(setup.shipped ? ShippedProgram() : TestProgram(), m_folder,
                         L"ZvpUpdater.exe");
    for (const ui_test::File& file : setup.files)
        WriteFile(m_folder, file);
    // Mapped as data, the file gives its resources without any of its code being run.
    m_resources = LoadLibraryExW(m_program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(m_resources, nullptr) << "the program's resources";
    // Without a language module both handles are the same, which the destructor must allow for.
    m_texts = m_resources;
    const std::string module = GetEnvironment("ZVP_ROAD_LANGUAGE_MODULE");
    if (!module.empty()) {
        const std::wstring suffix = ChosenModuleSuffix();
        EXPECT_FALSE(suffix.empty()) << "the system locale chooses no language module";
        // The module is placed before the launch, so that the program finds it beside itself when
        // it starts.
        const std::wstring placed =
            CopyInto(FromHostPath(module), m_folder, L"ZvpUpdater" + suffix + L".DLL");
        m_texts = LoadLibraryExW(placed.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        EXPECT_NE(m_texts, nullptr) << "the language module " << module;
        // Later lookups still get a usable handle after the recorded failure.
        if (m_texts == nullptr)
            m_texts = m_resources;
    }

    std::vector<std::pair<std::wstring, std::wstring>> seams = {
        {L"ZVP_TEST_DRIVES", FromCodePage(setup.drives)},
        {L"ZVP_TEST_EVENT_LOG", m_folder + kEventLog},
        {L"ZVP_TEST_DRIVE_LOG", m_folder + kDriveLog},
    };
    // Optional seams are left out altogether when unset, rather than passed with an empty value.
    if (setup.breakOn != kNeverBreak)
        seams.push_back({L"ZVP_TEST_BREAK", Hex(setup.breakOn)});
    if (!setup.table.empty())
        seams.push_back({L"ZVP_TEST_ENTRY_TABLE", FromCodePage(setup.table)});
    if (!setup.restart.empty())
        seams.push_back({L"ZVP_TEST_RESTART", FromCodePage(setup.restart)});
    if (!setup.swap.empty())
        seams.push_back({L"ZVP_TEST_SWAP", FromCodePage(setup.swap)});
    CLaunch launch = Launch(m_program, seams);
    if (setup.elsewhere) {
        // Only the current folder moves; the firmware files and both logs keep their paths in
        // m_folder.
        launch.currentDir = m_folder + L"current\\";
        MakeDirectories(launch.currentDir);
    }
    // EXPECT rather than ASSERT, as a fatal assertion returns from its function and cannot be used
    // in a constructor.
    EXPECT_TRUE(m_process.Start(launch)) << m_process.Error();
}

CRoad::~CRoad()
{
    if (m_process.IsRunning()) {
        ADD_FAILURE() << "the program still runs at the end of the case";
        m_process.Dismiss();
    }
    // The shared handle came from one load, so it is freed once, below.
    if (m_texts != nullptr && m_texts != m_resources)
        FreeLibrary(m_texts);
    if (m_resources != nullptr)
        FreeLibrary(m_resources);
}

HWND CRoad::WaitForDialog(const std::string& kind)
{
    HWND dialog = program_windows::WaitForDialog(m_process.GetId(), kind, kDefaultWait);
    if (dialog == nullptr)
        ADD_FAILURE() << "no " << kind << " dialog came";
    return dialog;
}

CMessageBoxInfo CRoad::WaitForBox()
{
    CMessageBoxInfo info;
    HWND box = WaitForMessageBox(m_process.GetId());
    if (box == nullptr || !ReadMessageBox(box, info)) {
        ADD_FAILURE() << "no message box came";
        // A failed read may have filled part of the record, so the caller gets an empty one.
        info = CMessageBoxInfo();
    }
    return info;
}

void CRoad::Press(HWND window, int id, bool closes)
{
    // Posting returns at once, so a handler that opens a modal box does not block the robot, which
    // must answer that box.
    ASSERT_TRUE(PostCommand(window, id));
    if (closes) {
        EXPECT_TRUE(WaitForWindowGone(window)) << "it did not close";
    }
}

void CRoad::SelectDrive(HWND mainDialog, int index)
{
    HWND list = GetDlgItem(mainDialog, IDC_DRIVE_LIST);
    // CB_SETCURSEL does not notify the parent, so the notification a user's pick would cause is
    // sent separately.
    Send(list, CB_SETCURSEL, static_cast<WPARAM>(index));
    // Sent: the selection's handler opens no box, and the field is read
    // once it has run.
    Send(mainDialog, WM_COMMAND, MAKEWPARAM(IDC_DRIVE_LIST, CBN_SELCHANGE),
         reinterpret_cast<LPARAM>(list));
}

std::string CRoad::Text(const CMessage& message) const
{
    std::string text;
    EXPECT_TRUE(program_windows::ProgramText(m_texts, message, text))
        << "a string of " << ui_test::Describe(message) << " is missing";
    return text;
}

std::string CRoad::Text(const std::string& description) const
{
    CMessage message;
    EXPECT_TRUE(ui_test::ParseMessage(description, message)) << description;
    return Text(message);
}

std::string CRoad::Resource(const wchar_t* type, UINT id) const
{
    // The module is chosen for each resource, and loading and sizing below must use the module it
    // was found in.
    HMODULE from = FindResourceW(m_texts, MAKEINTRESOURCEW(id), type) != nullptr ? m_texts : m_resources;
    HRSRC found = FindResourceW(from, MAKEINTRESOURCEW(id), type);
    if (found == nullptr)
        return std::string();
    const void* data = LockResource(LoadResource(from, found));
    // The resource is not null-terminated, so its size sets the length; the copy stays valid after
    // the module is freed.
    return std::string(static_cast<const char*>(data), SizeofResource(from, found));
}

void CRoad::ExpectBox(const CMessageBoxInfo& box, const std::string& text,
                      const std::string& type) const
{
    EXPECT_EQ(box.caption, kCaption);
    EXPECT_EQ(Narrow(box.text), text);
    unsigned parsed = 0;
    // Stops here on an unknown type, since the 0 left in parsed would be compared as if it were a
    // real one.
    ASSERT_TRUE(ui_test::ParseBoxType(type, parsed)) << type;
    // The low four bits hold the button set and the next four the icon, so each is masked out
    // before it is compared.
    const std::vector<int> buttons =
        (parsed & 0x0F) == kBoxYesNo ? std::vector<int>{IDYES, IDNO} : std::vector<int>{IDOK};
    EXPECT_EQ(box.ButtonIds(), buttons) << type;
    const char* icon = (parsed & 0xF0) == kBoxIconError      ? "error"
                       : (parsed & 0xF0) == kBoxIconQuestion ? "question"
                                                             : "warning";  // the default too
    EXPECT_STREQ(SystemIconName(box.icon), icon) << type;
}

DWORD CRoad::ExitCode()
{
    DWORD code = 0xFFFF;
    if (!m_process.WaitForExit(code)) {
        ADD_FAILURE() << "the program did not end";
        // The program is dismissed here so that the destructor does not report it a second time.
        m_process.Dismiss();
        return 0xFFFF;
    }
    return code;
}

std::vector<std::string> CRoad::Events() const
{
    return ReadLines(m_folder + kEventLog);
}

CDriveLog CRoad::DriveLog() const
{
    CDriveLog log;
    for (const std::string& line : ReadLines(m_folder + kDriveLog)) {
        SimCommandRecord packet;
        SimDriveRecord drive;
        // Each line is tried as a packet first, then as a drive; one that is neither fails the
        // test instead of being skipped.
        if (ParseSimCommand(line, packet))
            log.packets.push_back(packet);
        else if (ParseSimDrive(line, drive))
            log.drives.push_back(drive);
        else
            ADD_FAILURE() << "a line of the drive log: " << line;
    }
    return log;
}

int FirstUnbrokenLine(HWND field)
{
    const std::wstring text = ReadText(field);
    for (size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2)) {
        const size_t next = at + 2;
        // A final CR LF has no character after it to ask about.
        if (next >= text.size())
            break;
        const DWORD_PTR line = Send(field, EM_LINEFROMCHAR, next);
        // The row holding the character must also begin with it. For "ab\r\ncd" next is 4: a row
        // starting at 4 passes, but if all stood on one row its start would be 0 and 4 is
        // returned. Extra breaks from wrapping do not matter.
        if (Send(field, EM_LINEINDEX, line) != next)
            return static_cast<int>(next);
    }
    return -1;
}

CFieldRows ReadRows(HWND field)
{
    const std::wstring text = ReadText(field);
    // The first line starts at 0 and each CR LF adds a start, so an empty text has one line and a
    // final CR LF adds an empty one.
    std::vector<size_t> starts(1, 0);
    for (size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2))
        starts.push_back(at + 2);
    CFieldRows shown;
    shown.rows = Send(field, EM_GETLINECOUNT);
    shown.lines = starts.size();
    // Line k starts row k while no line before it wrapped; the last line
    // wrapped when rows are left over after it.
    for (size_t line = 1; line <= starts.size() && shown.firstWrapped == 0; ++line) {
        const bool wrapped = line < starts.size()
                                 ? Send(field, EM_LINEFROMCHAR, starts[line]) != line
                                 : shown.rows > starts.size();
        if (wrapped) {
            // A value other than 0 also ends the loop, which matters because after one wrapped
            // line every later row number is shifted.
            shown.firstWrapped = line;
            // The 2 taken off leaves out the line's own CR LF; the last line has none and runs to
            // the end of the text.
            const size_t end = line < starts.size() ? starts[line] - 2 : text.size();
            shown.wrappedText = text.substr(starts[line - 1], end - starts[line - 1]);
        }
    }
    return shown;
}

}  // namespace road_test
