#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Lenient parsing of level settings, content files and folder names. White space around a value is ignored. A text
/// that is blank or not a number gives the default; a number too large for its type throws OutOfRangeException.
namespace WendraGame::StringParser {

uint8_t GetByte(std::string_view text, uint8_t defaultValue = 0);
int32_t GetInt(std::string_view text, int32_t defaultValue = 0);
int64_t GetLong(std::string_view text, int64_t defaultValue = 0);

/// The decimal mark is a point; commas before it are group separators.
float GetFloat(std::string_view text, float defaultValue = 0);
double GetDouble(std::string_view text, double defaultValue = 0);

/// "true" or "false" in any case. A blank text gives the default and any other throws FormatException.
bool GetBoolean(std::string_view text, bool defaultValue = false);

/// Splits at commas, or at blanks when there is no comma or the text starts with one. The pieces are trimmed, and
/// empty ones are kept.
std::vector<std::string> SplitString(std::string_view text);

}
