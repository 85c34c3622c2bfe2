// Which language module start-up loads, from where, and what a module that
// cannot be loaded changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LanguageModule.h"
#include "app/UpdaterAppCore.h"
#include "tests/app/FakeStartupPlatform.h"

namespace {

// Decimal digits are read from the start up to the first other character: "04x1" gives 4 and
// "x411" gives 0. Leading zeros do not count, so "0411", "411" and "00411" all give 411.
TEST(LanguageModule, NumberFromTheLanguageText)
{
    const struct {
        const char* text;
        int number;
    } kCases[] = {{"0411", 411}, {"0404", 404}, {"0407", 407}, {"0804", 804}, {"0409", 409},
                  {"", 0},       {"04x1", 4},   {"x411", 0},   {"411", 411},  {"00411", 411}};
    for (const auto& c : kCases)
        EXPECT_EQ(ParseLanguageNumber(c.text), c.number) << c.text;
    EXPECT_EQ(ParseLanguageNumber(nullptr), 0);
    // Fourteen nines stop at nine: 999999999 still fits a 32-bit int, whose limit is 2147483647,
    // while a tenth nine would not.
    EXPECT_EQ(ParseLanguageNumber("99999999999999"), 999999999) << "no overflow";
}

TEST(LanguageModule, OnlyThreeLanguagesHaveAModule)
{
    EXPECT_STREQ(LanguageModuleFormat(404), "%s_CN.DLL");
    EXPECT_STREQ(LanguageModuleFormat(407), "%s_DE.DLL");
    EXPECT_STREQ(LanguageModuleFormat(411), "%s_JP.DLL");
    // 1041 is hexadecimal 411, the value "0411" would have if it were not read as decimal; 4 and
    // 11 are parts of the known numbers.
    for (int other : {0, 409, 804, 1041, 4, 11, 412})
        EXPECT_EQ(LanguageModuleFormat(other), nullptr) << other;
}

// Start-up's choice over a fake platform: the module path it tries (empty
// for none) and its result.
struct CLanguageRun {
    CFakeStartupPlatform platform;
    BOOL result = FALSE;

    std::string Tried()
    {
        // RunStartup is bypassed here, so a derived class sets the platform pointer that both
        // calls below use.
        struct CApp : CUpdaterAppCore {
            explicit CApp(CStartupPlatform& p) { m_pPlatform = &p; }
        } app(platform);
        // Must come first, since the module's path is built from the parts it stores. Its result
        // is ignored so that the case of an unreadable path still reaches the load.
        app.SplitModulePath();
        platform.events.clear();
        result = app.LoadLanguageResources();
        for (const std::string& event : platform.events) {
            // 19 is the length of "LoadResourceModule " with its space; what remains is the path
            // alone.
            if (event.rfind("LoadResourceModule ", 0) == 0)
                return event.substr(19);
        }
        // No load was attempted, which is a different outcome from a load that failed.
        return std::string();
    }
};

TEST(LoadLanguageResources, TheSystemLanguageChoosesTheModuleBesideTheProgram)
{
    const struct {
        const char* language;
        const char* tried;
    } kCases[] = {{"0411", "C:\\Prog\\Zvp_JP.DLL"},
                  {"0404", "C:\\Prog\\Zvp_CN.DLL"},
                  {"0407", "C:\\Prog\\Zvp_DE.DLL"},
                  {"0804", ""},
                  {"0409", ""},
                  {"", ""}};
    for (const auto& c : kCases) {
        CLanguageRun run;
        run.platform.modulePath = "C:\\Prog\\Zvp.exe";
        run.platform.systemLanguage = c.language;
        EXPECT_EQ(run.Tried(), c.tried) << c.language;
        // A language without a module is a success too: the program simply keeps its own
        // resources.
        EXPECT_TRUE(run.result) << c.language;
    }
}

TEST(LoadLanguageResources, ChosenModuleThatCannotBeLoadedIsReported)
{
    const struct {
        const char* name;
        BOOL loads;
        BOOL pathReadable;
        const char* tried;
    } kCases[] = {
        {"the module does not load", FALSE, TRUE, "C:\\Program Files\\Zvp\\ZvpUpdater_JP.DLL"},
        // A bare module name would be searched for on the path.
        {"the program's folder is not known", TRUE, FALSE, ""},
    };
    // Each case fails for one reason only: the second would load its module if it tried, so its
    // failure comes from the unknown folder.
    for (const auto& c : kCases) {
        CLanguageRun run;
        run.platform.systemLanguage = "0411";
        run.platform.moduleLoads = c.loads;
        run.platform.modulePathReadable = c.pathReadable;
        EXPECT_EQ(run.Tried(), c.tried) << c.name;
        EXPECT_FALSE(run.result) << c.name;
        EXPECT_TRUE(run.platform.moduleMarker.empty()) << c.name << ": resources unchanged";
    }
}

TEST(LoadLanguageResources, ModulePathOfAtMost259Characters)
{
    // "C:\" + folder + "\" + name + "_JP.DLL": the name's length sets the total.
    const std::string folder = "C:\\" + std::string(200, 'f') + "\\";
    for (size_t total : {258u, 259u, 260u, 261u}) {
        // The folder has 204 characters and "_JP.DLL" 7, so a total of 259 leaves 48 for the name.
        const std::string name(total - folder.size() - 7, 'n');
        CLanguageRun run;
        run.platform.systemLanguage = "0411";
        // ".exe" is 3 characters shorter than "_JP.DLL", so even at a total of 261 the program's
        // own path has 258 and fits; only the module's path is too long.
        run.platform.modulePath = folder + name + ".exe";
        const std::string tried = run.Tried();
        if (total <= 259) {
            EXPECT_EQ(tried, folder + name + "_JP.DLL") << total;
            EXPECT_TRUE(run.result) << total;
        } else {
            // A path that is too long is not cut and tried: no load is attempted, and the result
            // is FALSE.
            EXPECT_EQ(tried, "") << total;
            EXPECT_FALSE(run.result) << total;
        }
    }
}

}  // namespace
