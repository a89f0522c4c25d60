#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Enum.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace WendraGame {

/// One value for a composite format.
struct FormatArgument {
    FormatArgument(std::string text) : value(std::move(text)) {}
    FormatArgument(std::string_view text) : value(std::string(text)) {}
    FormatArgument(const char* text) : value(std::string(text)) {}
    FormatArgument(char character) : value(std::string(1, character)) {}
    FormatArgument(bool flag) : value(std::string(flag ? "True" : "False")) {}
    template <std::integral T>
    FormatArgument(T number) : value(static_cast<int64_t>(number)) {}
    FormatArgument(float number) : value(number) {}
    FormatArgument(double number) : value(number) {}
    FormatArgument(DateTime time) : value(time) {}
    FormatArgument(TimeSpan span) : value(span) {}
    template <NamedEnum E>
    FormatArgument(E enumerator) : value(EnumName(enumerator)) {}

    std::string ToString(std::string_view pattern = {}) const;

    std::variant<std::string, int64_t, float, double, DateTime, TimeSpan> value;
};

/// Numbers to and from text, the same on every machine, and the composite formats that text sheets use.
/// Formats written in code use fmt.
namespace Format {

/// Fills "{index[,width][:pattern]}" items; "{{" and "}}" are braces. Throws FormatException for a malformed
/// item or an index without an argument.
std::string CompositeList(std::string_view format, std::span<const FormatArgument> arguments);

template <class... Args>
std::string Composite(std::string_view format, const Args&... args) {
    const std::vector<FormatArgument> arguments{FormatArgument(args)...};
    return CompositeList(format, arguments);
}

/// A pattern is a letter with an optional precision (D, E, F, G, N, P, R, X), or is drawn with "0", "#", ".", ","
/// and "%" among literal text, as in "0.00" or "#,##0 pts". Patterns round halves away from zero. Without one,
/// a float shows up to 7 significant digits and a double up to 15.
std::string Number(float value, std::string_view pattern = {});
std::string Number(double value, std::string_view pattern = {});
std::string Number(int64_t value, std::string_view pattern = {});

template <std::integral T>
std::string Number(T value, std::string_view pattern = {}) {
    return Number(static_cast<int64_t>(value), pattern);
}

/// "True" or "False".
std::string Bool(bool value);

/// White space around the number and a sign are allowed; anything else, or a value out of range, gives nothing.
std::optional<int> TryParseInt(std::string_view text);
std::optional<int64_t> TryParseLong(std::string_view text);
/// The decimal mark is a point. Also takes an exponent, "NaN" and "Infinity".
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
/// "true" or "false" in any case.
std::optional<bool> TryParseBool(std::string_view text);

/// The same, throwing FormatException.
int ParseInt(std::string_view text);
int64_t ParseLong(std::string_view text);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);
bool ParseBool(std::string_view text);

}

}
