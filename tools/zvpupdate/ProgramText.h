// The program's own English strings, as its resource script has them
// (res/lang/en/Texts.h), for the terminal: a string with its inserts.
#pragma once

#include <string>
#include <vector>

// String id (106 to 119) with %1, %2, ... filled in as the Windows program
// formats it, line breaks as bare line feeds; empty for an id it lacks.
std::string ProgramString(unsigned id, const std::vector<std::string>& inserts = {});
// Its text up to the first line break.
std::string ProgramStringFirstLine(unsigned id, const std::vector<std::string>& inserts = {});
