// The wildcard match of the entry list.
#pragma once

// True when pattern is a prefix of value in which each '?' stands for exactly
// one character of value; the rest of value is ignored, so a short pattern
// matches a blank-padded INQUIRY field. Byte for byte and case-sensitive; no
// other character is special. An empty pattern matches everything; a null
// string counts as empty.
bool MatchPattern(const char* value, const char* pattern);
