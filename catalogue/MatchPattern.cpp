#include "catalogue/MatchPattern.h"

#include <cstddef>

bool MatchPattern(const char* value, const char* pattern)
{
    if (pattern == nullptr)
        return true;
    if (value == nullptr)
        value = "";
    for (size_t i = 0; pattern[i] != '\0'; ++i) {
        // value[i] is read only while every earlier one was a character.
        if (value[i] == '\0')
            return false;
        if (pattern[i] != '?' && pattern[i] != value[i])
            return false;
    }
    return true;
}
