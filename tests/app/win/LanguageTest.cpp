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

#include "tests/app/win/ProgramRun.h"
#include "tests/robot/win/Paths.h"
#include "tests/robot/win/WineSetting.h"

namespace {

using namespace program_test;
using namespace robot;

const char* const kLanguages[] = {"JP", "CN", "DE"};

std::string SystemLanguage()
{
    return GetEnvironment("ZVP_SYSTEM_LANGUAGE");
}

// The module the system language chooses; empty for none.
std::string ChosenModule()
{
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

std::wstring Text103(const std::string& module)
{
    if (module.empty())
        return kProgramsOwn103;
    return L"Test language module " + FromCodePage(module) + L": string 103";
}

// Copies every test module into folder as base_JP.DLL and so on.
void PlaceModules(const std::wstring& folder, const std::wstring& base)
{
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
    return result.boxes.empty() ? std::wstring() : result.boxes[0].info.text;
}

std::vector<std::string> ModuleLoads(const CProgramResult& result)
{
    std::vector<std::string> loads;
    for (const std::string& event : result.events) {
        if (event.rfind("LoadResourceModule ", 0) == 0)
            loads.push_back(event.substr(19));
    }
    return loads;
}

TEST(Language, TheSystemLocaleIsTheOneOfThisRun)
{
    char language[8] = {};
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
    CWineAppDefault version(L"ZvpLanguage.exe", L"Version", L"nt40");
    const CProgramResult result = RunProgram(Launch(program), SystemLanguage());
    EXPECT_EQ(Narrow(RefusalText(result)), Narrow(Text103(ChosenModule())));
    ASSERT_EQ(result.boxes.size(), 1u);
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
        EXPECT_TRUE(ModuleLoads(result).empty());
    } else {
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
    const std::wstring path = onPath + L";" + FromCodePage(GetEnvironment("PATH"));
    CLaunch launch = Launch(program, {{L"ZVP_TEST_VERSION", L"2.4.0"}, {L"PATH", path}});
    launch.currentDir = current;
    const CProgramResult result = RunProgram(launch, SystemLanguage());
    EXPECT_EQ(Narrow(RefusalText(result)), Narrow(kProgramsOwn103));
    for (const std::string& load : ModuleLoads(result))
        EXPECT_EQ(load, Narrow(folder) + "ZvpElsewhere_" + ChosenModule() + ".DLL 0");
}

TEST(Language, MissingModuleIsNoFailure)
{
    const std::wstring folder = FreshFolder(L"language-missing");
    const std::wstring program = CopyInto(TestProgram(), folder, L"ZvpMissing.exe");
    const CProgramResult result = RunProgram(Launch(program), SystemLanguage());
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_EQ(result.dialogs, std::vector<std::string>{"consent"}) << "start-up went on";
    EXPECT_EQ(result.exitCode, 1u) << "the agreement declined";
}

TEST(Language, ModulePathOfAtMost259Characters)
{
    const std::wstring folder = FreshFolder(L"language-long");
    for (size_t total : {259u, 260u}) {
        SCOPED_TRACE(total);
        // folder + base + "_JP.DLL" is total characters long.
        const size_t length = total - folder.size() - 7;
        ASSERT_LT(length, 240u) << "the build folder is too deep for this test";
        const std::wstring base(length, L'n');
        // Paths of 260 characters need the long form to be written.
        const std::wstring longFolder = L"\\\\?\\" + folder;
        const std::wstring program = CopyInto(TestProgram(), longFolder, base + L".exe");
        PlaceModules(longFolder, base);
        const CProgramResult result =
            RunProgram(Launch(program.substr(4), {{L"ZVP_TEST_VERSION", L"2.4.0"}}),
                       SystemLanguage() + "." + std::to_string(total));
        const std::string module = total <= 259 ? ChosenModule() : std::string();
        EXPECT_EQ(Narrow(RefusalText(result)), Narrow(Text103(module)));
        if (total > 259) {
            EXPECT_TRUE(ModuleLoads(result).empty()) << "nothing is even tried";
        }
    }
}

TEST(JapaneseSystem, EntryListMessageIsShownInJapaneseWhateverTheModule)
{
    ASSERT_EQ(SystemLanguage(), "0411");
    ASSERT_EQ(GetACP(), 932u);
    const std::wstring folder = FreshFolder(L"japanese-entry-list");
    const std::wstring program = CopyInto(TestProgram(), folder, L"ZvpJapanese.exe");
    PlaceModules(folder, L"ZvpJapanese");
    const CProgramResult result =
        RunProgram(Launch(program, {{L"ZVP_TEST_ENTRY_TABLE", L"malformed"}}));
    const std::wstring text = RefusalText(result);
    std::ifstream file(ToCodePage(FromHostPath(GetEnvironment("ZVP_ENTRY_LIST_MESSAGE_BYTES"))),
                       std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(ToCodePage(text, 932), bytes);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], L'\x30A8') << "katakana E: shown as Japanese";
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_STREQ(SystemIconName(result.boxes[0].info.icon), "error");
}

}  // namespace
