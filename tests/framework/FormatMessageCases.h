// Formats and string inserts with what Windows FormatMessageA (as Wine 8
// implements it) makes of them, for the portable tests and for the comparison
// with the real function under Wine.
#pragma once

#include "framework/Types.h"

namespace format_message_cases {

struct Case {
    const char* format;
    BOOL ok;
    const char* expected;
};

// Every case is formatted with the inserts "X", "Y" and "Z".
inline const Case kCases[] = {
    // Line breaks: a bare LF or CR becomes CR LF, CR LF stays one pair.
    {"A\nB", TRUE, "A\r\nB"},
    {"A\rB", TRUE, "A\r\nB"},
    {"A\r\nB", TRUE, "A\r\nB"},
    {"A\n\rB", TRUE, "A\r\n\r\nB"},
    {"A\r\rB", TRUE, "A\r\n\r\nB"},
    {"A\n\nB", TRUE, "A\r\n\r\nB"},
    {"line\n", TRUE, "line\r\n"},
    {"tail\r", TRUE, "tail\r\n"},
    // Escapes.
    {"end%0", TRUE, "end"},
    {"a%0b\n", TRUE, "a"},
    {"%n%n", TRUE, "\r\n\r\n"},
    {"x%nab", TRUE, "x\r\nab"},
    {"a%rb", TRUE, "a\rb"},
    {"%t", TRUE, "\t"},
    {"% x", TRUE, " x"},
    {"bare % sign", TRUE, "bare  sign"},
    {"pct%.", TRUE, "pct."},
    {"%!", TRUE, "!"},
    {"100%% done", TRUE, "100% done"},
    {"%%1", TRUE, "%1"},
    {"%%n", TRUE, "%n"},
    {"%A", TRUE, "A"},
    {"%\n", TRUE, "\n"},      // an escaped LF stays bare
    {"%\r\nX", TRUE, "\r\r\nX"},
    // Inserts, also right next to letters and digits.
    {"Drive %1 ready", TRUE, "Drive X ready"},
    {"%1 and %2", TRUE, "X and Y"},
    {"%2%1", TRUE, "YX"},
    {"%1abc", TRUE, "Xabc"},
    {"%1's", TRUE, "X's"},
    {"%3", TRUE, "Z"},
    {"%1!s!", TRUE, "X"},
    {"%1!s!%2", TRUE, "XY"},
    {"%1!5s!|", TRUE, "    X|"},
    {"%1!-5s!|", TRUE, "X    |"},
    {"%1!05s!|", TRUE, "0000X|"},
    {"%1!.0s!|", TRUE, "|"},
    {"%1!5.1s!|", TRUE, "    X|"},
    {"%1!hs!|", TRUE, "X|"},
    // What Windows refuses.
    {"end%", FALSE, ""},
    {"%%%", FALSE, ""},
    {"%1!s", FALSE, ""},
    {"%1!", FALSE, ""},
    {"%1!!", FALSE, ""},
};

}  // namespace format_message_cases
