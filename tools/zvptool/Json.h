// Just enough JSON for zvptool's reports: values are built as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A JSON string. Text that is valid UTF-8 goes out as it is; any other text
// byte for byte as the characters U+0000 to U+00FF (the single-byte header
// texts read as Latin-1), so the result is always valid JSON.
std::string JsonString(const std::string& text);
std::string JsonNumber(uint64_t value);
inline std::string JsonBool(bool value) { return value ? "true" : "false"; }
inline const char* JsonNull() { return "null"; }

// "name":value, for JsonObject.
std::string JsonMember(const char* name, const std::string& value);
std::string JsonObject(const std::vector<std::string>& members);
std::string JsonArray(const std::vector<std::string>& values);
