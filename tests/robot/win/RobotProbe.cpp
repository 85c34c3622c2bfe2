// A program for the robot's own tests, told by its command line what to do:
//   exit N             ends with exit code N
//   env NAME VALUE     0 when NAME holds VALUE, else 2
//   absent NAME        0 when NAME is not set, else 2
//   cwd DIR            0 when the current folder is DIR, else 2
//   box                a Yes/No message box with the question icon; its answer
//   stuck              does nothing for a minute, answering no window
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Arguments(const char* line)
{
    std::vector<std::string> words;
    std::string word;
    for (const char* p = line;; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (*p == '\0')
                break;
        } else {
            word += *p;
        }
    }
    return words;
}

std::string Variable(const char* name, bool& set)
{
    char value[1024] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    set = length > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    return std::string(value, length < sizeof value ? length : 0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    const std::vector<std::string> args = Arguments(commandLine);
    if (args.size() == 2 && args[0] == "exit")
        return std::atoi(args[1].c_str());
    bool set = false;
    if (args.size() == 3 && args[0] == "env")
        return Variable(args[1].c_str(), set) == args[2] ? 0 : 2;
    if (args.size() == 2 && args[0] == "absent") {
        Variable(args[1].c_str(), set);
        return set ? 2 : 0;
    }
    if (args.size() == 2 && args[0] == "cwd") {
        char dir[MAX_PATH + 1] = {};
        GetCurrentDirectoryA(MAX_PATH, dir);
        std::string want = args[1];
        if (!want.empty() && want.back() == '\\')
            want.pop_back();
        return lstrcmpiA(dir, want.c_str()) == 0 ? 0 : 2;
    }
    if (args.size() == 1 && args[0] == "box")
        return MessageBoxA(nullptr, "Proceed?\r\nSecond line", "RobotProbe",
                           MB_YESNO | MB_ICONQUESTION);
    if (args.size() == 1 && args[0] == "stuck") {
        Sleep(60000);
        return 0;
    }
    return 100;
}
