#include "catalogue/FileSearch.h"

namespace {

char Folded(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool MatchFileNamePattern(const char* name, const char* pattern)
{
    if (name == nullptr || pattern == nullptr)
        return false;
    // On a mismatch after a '*', let that '*' take one more character and
    // try again from there; only the last '*' needs retrying, so the walk
    // stays linear in practice and never recurses.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern != '\0' && (*pattern == '?' || Folded(*pattern) == Folded(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}
