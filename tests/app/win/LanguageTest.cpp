// The language module under the system locales that Wine can play. Each
// ctest entry runs these cases under one locale (LC_ALL of the test, which
// the programs it starts inherit) and names it in ZVP_SYSTEM_LANGUAGE.
// The test language modules (TestLanguage_JP/CN/DE.DLL) are the program's
// resources with a string 103 that names the module.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "res/resource.h"
#include "robot/win/Capture.h"
#include "robot/win/Paths.h"
#include "robot/win/Window.h"
#include "robot/win/WineSetting.h"
#include "tests/app/win/ProgramRun.h"

namespace {

using namespace program_test;
using namespace program_windows;
using namespace robot;

// Starts copies of the program in fresh folders, with test language modules placed beside them or
// elsewhere, and compares the texts and pictures shown with those of the module that the system
// locale should choose. ChosenModule turns the locale of the run into a module suffix and Text103
// turns that into the expected text. Many cases give the program an old Windows version on
// purpose, because the refused start shows string 103 in a box and so names the module in use.
// Others let the start go on and read the dialogs. Environment variables supply the locale and the
// paths of the modules.
const char* const kLanguages[] = {"JP", "CN", "DE"};

std::string SystemLanguage()
{
    return GetEnvironment("ZVP_SYSTEM_LANGUAGE");
}

// The module the system language chooses; empty for none.
std::string ChosenModule()
{
    // Language identifiers as four hexadecimal digits: Japanese, Chinese (Taiwan) and German. The
    // match is exact, so another Chinese locale such as 0804 chooses no module and the program's
    // own texts are expected.
    const std::string language = SystemLanguage();
    if (language == "0411")
        return "JP";
    if (language == "0404")
        return "CN";
    if (language == "0407")
        return "DE";
    return std::string();
}

const std::wstring kProgramsOwn103 =
    L"You must have one of these operating systems \r\nfor this program.\r\n\r\n"
    L"  Windows 2000\r\n  Windows XP\r\n\r\nPlease confirm your OS version ?";

// For "JP" this gives "Test language module JP: string 103"; without a module it is the program's
// own text.
std::wstring Text103(const std::string& module)
{
    if (module.empty())
        return kProgramsOwn103;
    return L"Test language module " + FromCodePage(module) + L": string 103";
}

// Copies every test module into folder as base_JP.DLL and so on.
void PlaceModules(const std::wstring& folder, const std::wstring& base)
{
    // The modules of the other languages are placed too, so that a wrong choice shows up in the
    // text of the box.
    for (const char* language : kLanguages) {
        const std::string variable = std::string("ZVP_LANGUAGE_MODULE_") + language;
        CopyInto(FromHostPath(GetEnvironment(variable.c_str())), folder,
                 base + L"_" + FromCodePage(language) + L".DLL");
    }
}

// The text of the one box a refused start showed.
std::wstring RefusalText(const CProgramResult& result)
{
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_EQ(result.boxes.size(), 1u);
    // The checks above do not stop the function, so a run without a box must not reach boxes[0].
    return result.boxes.empty() ? std::wstring() : result.boxes[0].info.text;
}

std::vector<std::string> ModuleLoads(const CProgramResult& result)
{
    std::vector<std::string> loads;
    for (const std::string& event : result.events) {
        // rfind with position 0 matches only at the start of the event. The prefix with its space
        // is 19 characters long, which leaves the path, a space and the result, 1 for loaded or 0
        // for not.
        if (event.rfind("LoadResourceModule ", 0) == 0)
            loads.push_back(event.substr(19));
    }
    return loads;
}

TEST(Language, TheSystemLocaleIsTheOneOfThisRun)
{
    char language[8] = {};
    // Gives four hexadecimal digits, the form used in ZVP_SYSTEM_LANGUAGE. If the two differ, the
    // expectations of the other cases belong to the wrong locale.
    GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_ILANGUAGE, language, sizeof language);
    ASSERT_FALSE(SystemLanguage().empty());
    EXPECT_EQ(std::string(language), SystemLanguage());
}

TEST(Language, ModuleBesideTheShippedProgram)
{
    // The real version read, through Wine's setting for this file name.
    const std::wstring folder = FreshFolder(L"language-beside");
    const std::wstring program = CopyInto(ShippedProgram(), folder, L"ZvpLanguage.exe");
    PlaceModules(folder, L"ZvpLanguage");
    // The setting goes by file name, so it must name the copied program exactly. NT 4 fails the
    // version check, and the refusal shows string 103.
    CWineAppDefault version(L"ZvpLanguage.exe", L"Version", L"nt40");
    const CProgramResult result = RunProgram(Launch(program), SystemLanguage());
    EXPECT_EQ(Narrow(RefusalText(result)), Narrow(Text103(ChosenModule())));
    ASSERT_EQ(result.boxes.size(), 1u);
    // The caption is the program's file name without its extension.
    EXPECT_EQ(result.boxes[0].info.caption, L"ZvpLanguage");
}

TEST(Language, TheChosenModuleIsLoadedFromTheProgramsFolder)
{
    const std::wstring folder = FreshFolder(L"language-test-build");
    const std::wstring program = CopyInto(TestProgram(), folder, L"ZvpLanguageTest.exe");
    PlaceModules(folder, L"ZvpLanguageTest");
    const CProgramResult result =
        RunProgram(Launch(program, {{L"ZVP_TEST_VERSION", L"2.4.0"}}), SystemLanguage());
    EXPECT_EQ(Narrow(RefusalText(result)), Narrow(Text103(ChosenModule())));
    if (ChosenModule().empty()) {
        // With no module for the locale, no load is even attempted.
        EXPECT_TRUE(ModuleLoads(result).empty());
    } else {
        // The folder already ends in a backslash, so the file name is simply appended; the 1 says
        // that the load succeeded.
        const std::string expected =
            Narrow(folder) + "ZvpLanguageTest_" + ChosenModule() + ".DLL 1";
        EXPECT_EQ(ModuleLoads(result), std::vector<std::string>{expected});
    }
}

TEST(Language, ModuleInTheCurrentFolderOrOnThePathIsNotLoaded)
{
    const std::wstring folder = FreshFolder(L"language-elsewhere");
    const std::wstring current = FreshFolder(L"language-elsewhere-current");
    const std::wstring onPath = FreshFolder(L"language-elsewhere-path");
    const std::wstring program = CopyInto(TestProgram(), folder, L"ZvpElsewhere.exe");
    PlaceModules(current, L"ZvpElsewhere");
    PlaceModules(onPath, L"ZvpElsewhere");
    // The folder with the modules comes first in the search path, and the old entries stay behind
    // it for whatever else the program needs.
    const std::wstring path = onPath + L";" + FromCodePage(GetEnvironment("PATH"));
    CLaunch launch = Launch(program, {{L"ZVP_TEST_VERSION", L"2.4.0"}, {L"PATH", path}});
    launch.currentDir = current;
    const CProgramResult result = RunProgram(launch, SystemLanguage());
    EXPECT_EQ(Narrow(RefusalText(result)), Narrow(kProgramsOwn103));
    // An attempt is allowed only in the program's own folder, where it must fail. No attempt at
    // all passes as well.
    for (const std::string& load : ModuleLoads(result))
        EXPECT_EQ(load, Narrow(folder) + "ZvpElsewhere_" + ChosenModule() + ".DLL 0");
}

TEST(Language, MissingModuleIsNoFailure)
{
    const std::wstring folder = FreshFolder(L"language-missing");
    const std::wstring program = CopyInto(TestProgram(), folder, L"ZvpMissing.exe");
    // No version is set here, so the version check does not stop the start and the agreement
    // appears.
    const CProgramResult result = RunProgram(Launch(program), SystemLanguage());
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_EQ(result.dialogs, std::vector<std::string>{"consent"}) << "start-up went on";
    EXPECT_EQ(result.exitCode, 1u) << "the agreement declined";
}

TEST(Language, ModulePathOfAtMost259Characters)
{
    const std::wstring folder = FreshFolder(L"language-long");
    // A buffer of MAX_PATH (260) characters holds 259 and the closing null, so 259 is the last
    // length that works and 260 the first that does not.
    for (size_t total : {259u, 260u}) {
        SCOPED_TRACE(total);
        // folder + base + "_JP.DLL" is total characters long.
        const size_t length = total - folder.size() - 7;
        // Keeps the file name within the 255 characters a file system usually allows. It also
        // catches a folder so long that the unsigned subtraction wrapped round to a huge number.
        ASSERT_LT(length, 240u) << "the build folder is too deep for this test";
        const std::wstring base(length, L'n');
        // Paths of 260 characters need the long form to be written.
        const std::wstring longFolder = L"\\\\?\\" + folder;
        const std::wstring program = CopyInto(TestProgram(), longFolder, base + L".exe");
        PlaceModules(longFolder, base);
        // substr(4) takes the long-path prefix off again. The program's own path is 3 characters
        // shorter than the module's, ".exe" against "_JP.DLL", so at a total of 260 it has 257 and
        // can still be started the usual way.
        const CProgramResult result =
            RunProgram(Launch(program.substr(4), {{L"ZVP_TEST_VERSION", L"2.4.0"}}),
                       SystemLanguage() + "." + std::to_string(total));
        // At 260 the program's own text is expected, even though the module lies beside it.
        const std::string module = total <= 259 ? ChosenModule() : std::string();
        EXPECT_EQ(Narrow(RefusalText(result)), Narrow(Text103(module)));
        if (total > 259) {
            EXPECT_TRUE(ModuleLoads(result).empty()) << "nothing is even tried";
        }
    }
}

// Copies one test module (ZVP_LANGUAGE_MODULE_KIND) into folder under the
// three names a system language may choose.
void PlaceModuleAsEveryLanguage(const char* kind, const std::wstring& folder,
                                const std::wstring& base)
{
    const std::string variable = std::string("ZVP_LANGUAGE_MODULE_") + kind;
    // The same file under each name means the case tests this module whichever of the three
    // languages the run has.
    for (const char* language : kLanguages)
        CopyInto(FromHostPath(GetEnvironment(variable.c_str())), folder,
                 base + L"_" + FromCodePage(language) + L".DLL");
}

// The first picture control of that type in a dialog of the program, as
// drawn on the screen; empty when there is none.
CImage PictureOf(HWND dialog, DWORD type)
{
    CImage image;
    for (HWND child : ListChildren(dialog)) {
        // The low style bits hold the control's type, and the mask drops the flags that may be set
        // beside it.
        if (ReadClassName(child) == L"Static" && (ReadStyle(child) & SS_TYPEMASK) == type) {
            EXPECT_TRUE(CaptureWindow(child, image));
            break;
        }
    }
    return image;
}

// The program's title picture as its own resources hold it, drawn by GDI
// as a picture control draws it.
CImage ProgramsTitlePicture(const std::wstring& program)
{
    // Opened for its resources only, so the program's code does not run in the test process.
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_NE(module, nullptr);
    // Width and height 0 without LR_DEFAULTSIZE keep the bitmap's own size.
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(module, MAKEINTRESOURCEW(IDB_TITLE), IMAGE_BITMAP, 0, 0, 0));
    EXPECT_NE(bitmap, nullptr);
    BITMAP size = {};
    GetObjectW(bitmap, sizeof size, &size);
    CCanvas canvas(size.bmWidth, size.bmHeight);
    HDC source = CreateCompatibleDC(canvas.Dc());
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(canvas.Dc(), 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    // The bitmap must leave the device context before it is deleted, because GDI does not delete a
    // selected bitmap.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
    FreeLibrary(module);
    return canvas.Read();
}

std::string ReadAgreementFile()
{
    // Binary mode keeps the carriage returns, which the text read from the agreement field has
    // too.
    std::ifstream file(ToCodePage(FromHostPath(GetEnvironment("ZVP_LICENSE_FILE"))),
                       std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file), {}};
}

TEST(Language, APlantedModuleIsReadAsDataItsCodeNeverRuns)
{
    // The fixture's code does run when the module is loaded as a library.
    const std::wstring planted = FromHostPath(GetEnvironment("ZVP_LANGUAGE_MODULE_PLANTED"));
    wchar_t system[MAX_PATH] = {};
    ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
    CProcess library;
    // First shows that the fixture works: loaded as a library by rundll32, its code ends the
    // process with 77. Without this, an exit code of 1 further down would prove nothing about the
    // module.
    ASSERT_TRUE(library.Start({std::wstring(system) + L"\\rundll32.exe",
                               L"\"" + planted + L"\",ModuleEntry", std::wstring(), {}}))
        << library.Error();
    DWORD libraryExit = 0;
    ASSERT_TRUE(library.WaitForExit(libraryExit));
    ASSERT_EQ(libraryExit, 77u) << "the planted module's code ends its process";

    const std::wstring folder = FreshFolder(L"language-planted");
    const std::wstring program = CopyInto(ShippedProgram(), folder, L"ZvpPlanted.exe");
    PlaceModuleAsEveryLanguage("PLANTED", folder, L"ZvpPlanted");
    CWineAppDefault version(L"ZvpPlanted.exe", L"Version", L"nt40");
    const CProgramResult result = RunProgram(Launch(program), SystemLanguage());
    const std::wstring expected =
        ChosenModule().empty() ? kProgramsOwn103 : L"Planted module: string 103";
    EXPECT_EQ(Narrow(RefusalText(result)), Narrow(expected)) << "the module's text is used";
    EXPECT_EQ(result.exitCode, 1u) << "and its code did not run";
}

TEST(Language, AModuleOfStringsOnlyOnWindowsXpShowsTheProgramsDialogsWithItsStrings)
{
    const std::wstring folder = FreshFolder(L"language-strings-only");
    const std::wstring program = CopyInto(ShippedProgram(), folder, L"ZvpStrings.exe");
    PlaceModuleAsEveryLanguage("STRINGS_ONLY", folder, L"ZvpStrings");
    // Windows XP passes the version check, so the start reaches the consent dialog instead of the
    // refusal box.
    CWineAppDefault version(L"ZvpStrings.exe", L"Version", L"winxp");
    CProcess process;
    // The process is handed in from here because its dialog is read and closed after RunProgram
    // has returned.
    const CProgramResult seen =
        RunProgram(Launch(program), SystemLanguage(), &process, L"consent");
    ASSERT_EQ(seen.dialogs, std::vector<std::string>{"consent"});
    HWND consent = WaitForDialog(process.GetId(), "consent", kDefaultWait);
    ASSERT_NE(consent, nullptr);
    SaveScreenshot(consent, "Language.StringsOnly." + SystemLanguage() + ".consent");

    const std::string prompt = Narrow(ReadText(GetDlgItem(consent, IDC_CONSENT_PROMPT)));
    // Without a module only the beginning of the program's prompt is compared; with one, the whole
    // string.
    if (ChosenModule().empty())
        EXPECT_EQ(prompt.rfind("If you accept this license agreement", 0), 0u) << prompt;
    else
        EXPECT_EQ(prompt, "Strings-only module: string 102") << "the module's string";
    EXPECT_EQ(Narrow(ReadText(GetDlgItem(consent, IDC_AGREEMENT_TEXT))), ReadAgreementFile())
        << "the program's own agreement";
    const CImage title = PictureOf(consent, SS_BITMAP);
    const CImage programs = ProgramsTitlePicture(program);
    EXPECT_EQ(title.width, programs.width);
    // With equal widths, equal pixels mean equal heights too.
    EXPECT_TRUE(title.pixels == programs.pixels) << "the program's own title picture";

    PostCommand(consent, IDCANCEL);
    DWORD exitCode = 0;
    ASSERT_TRUE(process.WaitForExit(exitCode));
    EXPECT_EQ(exitCode, 1u) << "the agreement declined";
}

// Accepts the agreement and reads the main dialog's title picture, then
// ends the program with Exit; the dialogs seen and the exit code.
struct CAcceptedRun {
    std::vector<std::string> dialogs;
    CImage mainTitle;
    // Starts at a value no row expects, so a program that did not end is not mistaken for one that
    // ended with 1.
    DWORD exitCode = 0xFFFF;
};

CAcceptedRun AcceptAndExit(const std::wstring& program, const std::string& caseName)
{
    CAcceptedRun run;
    CProcess process;
    const CProgramResult seen = RunProgram(Launch(program), caseName, &process, L"consent");
    run.dialogs = seen.dialogs;
    HWND consent = WaitForDialog(process.GetId(), "consent", kDefaultWait);
    EXPECT_NE(consent, nullptr);
    // The check above does not stop the function, and without the dialog there is nothing to
    // accept.
    if (consent == nullptr)
        return run;
    PostCommand(consent, IDOK);
    // Waits until the agreement has closed before looking for the main dialog.
    WaitForWindowGone(consent);
    // The main dialog, or the end of a program that could not show it.
    HWND main = nullptr;
    // Waits in steps of 100 ms so that the end of the program is noticed soon, not after the full
    // time. The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
    // is 32 ms.
    for (const DWORD start = GetTickCount(); main == nullptr && process.IsRunning() &&
                                             GetTickCount() - start < kDefaultWait;)
        main = WaitForDialog(process.GetId(), "main", 100);
    if (main != nullptr) {
        run.dialogs.push_back("main");
        run.mainTitle = PictureOf(main, SS_BITMAP);
        PostCommand(main, IDCANCEL);
    }
    EXPECT_TRUE(process.WaitForExit(run.exitCode));
    return run;
}

TEST(Language, AModuleLackingAPartGivesWhatItHasAndTheProgramsForTheRest)
{
    const struct {
        const char* kind;
        bool mainOpens;  // with the module loaded
        DWORD exitCode;  // with the module loaded: Exit gives 1, a main dialog not shown too
    } kModules[] = {
        {"NO_TITLE", true, 1},
        {"BROKEN_MAIN", false, 1},
    };
    for (const auto& module : kModules) {
        SCOPED_TRACE(module.kind);
        const std::wstring name = L"ZvpPartial" + FromCodePage(module.kind);
        const std::wstring folder = FreshFolder(L"language-partial-" + FromCodePage(module.kind));
        const std::wstring program = CopyInto(ShippedProgram(), folder, name + L".exe");
        PlaceModuleAsEveryLanguage(module.kind, folder, name);
        const CAcceptedRun run = AcceptAndExit(program, SystemLanguage() + "." + module.kind);
        // A module's fault counts only when the locale chooses it; otherwise the main dialog opens
        // in both rows.
        const bool mainOpens = ChosenModule().empty() || module.mainOpens;
        const std::vector<std::string> expected =
            mainOpens ? std::vector<std::string>{"consent", "main"}
                      : std::vector<std::string>{"consent"};
        EXPECT_EQ(run.dialogs, expected);
        // The code is 1 on both roads, so it is the list of dialogs that tells them apart.
        EXPECT_EQ(run.exitCode, module.exitCode);
        if (mainOpens) {
            // For NO_TITLE this shows the fallback: the picture the module lacks comes from the
            // program.
            const CImage programs = ProgramsTitlePicture(program);
            EXPECT_EQ(run.mainTitle.width, programs.width);
            EXPECT_TRUE(run.mainTitle.pixels == programs.pixels) << "the program's title picture";
        }
    }
}

TEST(JapaneseSystem, EntryListMessageIsShownInJapaneseWhateverTheModule)
{
    // This case holds only under the Japanese locale with its ANSI code page 932, so it stops at
    // once elsewhere.
    ASSERT_EQ(SystemLanguage(), "0411");
    ASSERT_EQ(GetACP(), 932u);
    const std::wstring folder = FreshFolder(L"japanese-entry-list");
    const std::wstring program = CopyInto(TestProgram(), folder, L"ZvpJapanese.exe");
    // The modules are there to show that this message does not come from them: the JP module is
    // found, yet the text must equal the bytes in the file.
    PlaceModules(folder, L"ZvpJapanese");
    const CProgramResult result =
        RunProgram(Launch(program, {{L"ZVP_TEST_ENTRY_TABLE", L"malformed"}}));
    const std::wstring text = RefusalText(result);
    std::ifstream file(ToCodePage(FromHostPath(GetEnvironment("ZVP_ENTRY_LIST_MESSAGE_BYTES"))),
                       std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(bytes.empty());
    // Converted back to code page 932, so the comparison is byte for byte with the file, which is
    // read in binary for that reason.
    EXPECT_EQ(ToCodePage(text, 932), bytes);
    // Guards the look at the first character below.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], L'\x30A8') << "katakana E: shown as Japanese";
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_STREQ(SystemIconName(result.boxes[0].info.icon), "error");
}

}  // namespace
