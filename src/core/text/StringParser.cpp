/*
 * Turns loose text into numbers, flags and lists. Integers go through GetInteger and reals through
 * GetReal; both tidy the text, parse it with std::from_chars and require that it is used up to its
 * end. Only a well-formed number can therefore be reported as out of range.
 */
#include "core/text/StringParser.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace WendraGame::StringParser {

namespace {

[[noreturn]] void ThrowTooLarge(std::string_view text) {
    throw OutOfRangeException(fmt::format("The number {} is too large or too small", text));
}

/// Trimmed, and without the plus sign that std::from_chars does not take.
std::string Bare(std::string_view text) {
    const std::string trimmed = Text::Trim(text);
    // "+5" becomes "5", but "+-5" keeps its plus and so is refused; without it, the text would
    // pass as -5.
    return trimmed.starts_with('+') && !trimmed.starts_with("+-") ? trimmed.substr(1) : trimmed;
}

template <class T>
T GetInteger(std::string_view text, T defaultValue) {
    const std::string number = Bare(text);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Comes before the range test, so "12x" gives the default. A number of 20 nines is still read
    // to its end and throws below, as does "300" for a uint8_t, which fits the 64-bit value but
    // not the type.
    if (error == std::errc::invalid_argument || end != number.data() + number.size()) return defaultValue;
    if (error != std::errc() || !std::in_range<T>(value)) ThrowTooLarge(number);
    return static_cast<T>(value);
}

std::string WithoutGroupSeparators(const std::string& number) {
    const size_t firstDigit = number.find_first_of("0123456789");
    const size_t wholeEnd = std::min(number.find_first_of(".eE"), number.size());
    // "1,234.5" becomes "1234.5", but in ".5" the first digit lies after the point, so there is
    // nothing to strip.
    if (firstDigit >= wholeEnd) return number;
    return number.substr(0, firstDigit) + Text::Replace(number.substr(firstDigit, wholeEnd - firstDigit), ",", "") +
           number.substr(wholeEnd);
}

template <class T>
T GetReal(std::string_view text, T defaultValue) {
    const std::string number = WithoutGroupSeparators(Bare(text));
    if (number.find_first_of("0123456789") == std::string::npos)
        return static_cast<T>(Format::TryParseDouble(number).value_or(defaultValue));

    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::invalid_argument || end != number.data() + number.size()) return defaultValue;
    const bool isTiny = Text::ContainsIgnoreCase(number, "e-");
    // "1e-400" is also out of range, but it leaves the value at 0, which is returned. "1e39" fits
    // a double but turns infinite as a float, and throws.
    if ((error != std::errc() && !isTiny) || std::isinf(static_cast<T>(value))) ThrowTooLarge(number);
    return static_cast<T>(value);
}

}

uint8_t GetByte(std::string_view text, uint8_t defaultValue) {
    return GetInteger(text, defaultValue);
}

int32_t GetInt(std::string_view text, int32_t defaultValue) {
    return GetInteger(text, defaultValue);
}

int64_t GetLong(std::string_view text, int64_t defaultValue) {
    return GetInteger(text, defaultValue);
}

float GetFloat(std::string_view text, float defaultValue) {
    return GetReal(text, defaultValue);
}

double GetDouble(std::string_view text, double defaultValue) {
    return GetReal(text, defaultValue);
}

bool GetBoolean(std::string_view text, bool defaultValue) {
    return Text::IsBlank(text) ? defaultValue : Format::ParseBool(Text::Trim(text));
}

std::vector<std::string> SplitString(std::string_view text) {
    // The comma must lie past index 0: ",a b" splits at the blank into ",a" and "b".
    std::vector<std::string> pieces = Text::Split(text, Text::IndexOf(text, ",") > 0 ? ',' : ' ');
    for (std::string& piece : pieces)
        piece = Text::Trim(piece);
    return pieces;
}

}
