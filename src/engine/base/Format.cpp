/*
 * Fills composite formats with mixed values and parses text into numbers and flags. CompositeList
 * walks the format once from left to right and hands a braced item to FillItem, which picks an
 * argument by index, gets its text from FormatArgument::ToString and pads it. The parsers come in
 * pairs: the Try form gives an empty optional for bad text, and the throwing form passes that
 * result through Required. No state is kept between calls.
 */
#include "engine/base/Format.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

#include <charconv>

namespace WendraGame {

std::string FormatArgument::ToString(std::string_view pattern) const {
    return std::visit(
        [&]<class T>(const T& held) {
            if constexpr (std::is_same_v<T, std::string>)
                return held;
            else if constexpr (std::is_arithmetic_v<T>)
                return Format::Number(held, pattern);
            else
                return held.ToString(pattern);
        },
        value);
}

namespace Format {

namespace {

/// Fills one item, given without its braces.
std::string FillItem(std::string_view item, std::span<const FormatArgument> arguments) {
    // Bounds the padding one item can ask for: "{0,1000}" is accepted and "{0,1001}" throws.
    constexpr int WIDEST = 1000;
    const size_t colon = item.find(':');
    // Only the part before the first colon is split, so commas in a pattern survive: "0,-8:#,##0"
    // gives "0" and "-8" here and leaves "#,##0" as the pattern.
    const std::vector<std::string> numbers = Text::Split(item.substr(0, colon), ',');
    const auto index = TryParseInt(numbers[0]);
    // A missing width counts as 0, while one that does not parse stays empty and makes the item
    // malformed.
    const auto width = numbers.size() > 1 ? TryParseInt(numbers[1]) : 0;
    if (!index || !width || numbers.size() > 2 || *width > WIDEST || *width < -WIDEST)
        throw FormatException(fmt::format("\"{{{}}}\" is not a format item", item));
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (*index < 0 || size_t(*index) >= arguments.size())
        throw FormatException(fmt::format("There is no argument for \"{{{}}}\"", item));

    const std::string text = arguments[*index].ToString(colon == item.npos ? "" : item.substr(colon + 1));
    return *width < 0 ? Text::PadRight(text, -*width) : Text::PadLeft(text, *width);
}

template <class T>
std::optional<T> TryParse(std::string_view text) {
    const std::string trimmed = Text::Trim(text);
    // std::from_chars takes a minus but no plus, so one plus is skipped by hand. "+-5" keeps its
    // plus and therefore fails.
    const bool hasPlus = trimmed.starts_with('+') && !trimmed.starts_with("+-");
    const char* end = trimmed.data() + trimmed.size();
    T value{};
    const auto result = std::from_chars(trimmed.data() + hasPlus, end, value);
    // Parsing must reach the end of the trimmed text: "12px" stops at the "p" and gives nothing,
    // as does empty text.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // Words such as "inf" and "nan" are content, not numbers.
        if (!std::isfinite(value) && trimmed != "NaN" && !trimmed.ends_with("Infinity")) return std::nullopt;
    }
    return value;
}

template <class T>
T Required(std::optional<T> value, std::string_view text, std::string_view kind) {
    if (!value) throw FormatException(fmt::format("\"{}\" is not {}", text, kind));
    return *value;
}

}

std::string CompositeList(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string result;
    for (std::string_view rest = format; !rest.empty();) {
        size_t used = 1;
        // Doubled braces have to be tested before items. "{{0}}" then gives the literal text "{0}"
        // instead of looking up an argument.
        if (rest.starts_with("{{") || rest.starts_with("}}")) {
            result += rest[0];
            used = 2;
        } else if (rest[0] == '{' && rest.find('}') != rest.npos) {
            used = rest.find('}') + 1;
            result += FillItem(rest.substr(1, used - 2), arguments);
        } else if (rest[0] == '{' || rest[0] == '}') {
            throw FormatException(fmt::format("Unmatched brace in \"{}\"", format));
        } else {
            result += rest[0];
        }
        rest.remove_prefix(used);
    }
    return result;
}

std::string Bool(bool value) {
    return value ? "True" : "False";
}

std::optional<int> TryParseInt(std::string_view text) {
    return TryParse<int>(text);
}
std::optional<int64_t> TryParseLong(std::string_view text) {
    return TryParse<int64_t>(text);
}
std::optional<float> TryParseFloat(std::string_view text) {
    return TryParse<float>(text);
}
std::optional<double> TryParseDouble(std::string_view text) {
    return TryParse<double>(text);
}

std::optional<bool> TryParseBool(std::string_view text) {
    const std::string word = Text::ToLower(Text::Trim(text));
    if (word != "true" && word != "false") return std::nullopt;
    return word == "true";
}

int ParseInt(std::string_view text) {
    return Required(TryParseInt(text), text, "a whole number");
}
int64_t ParseLong(std::string_view text) {
    return Required(TryParseLong(text), text, "a whole number");
}
float ParseFloat(std::string_view text) {
    return Required(TryParseFloat(text), text, "a number");
}
double ParseDouble(std::string_view text) {
    return Required(TryParseDouble(text), text, "a number");
}
bool ParseBool(std::string_view text) {
    return Required(TryParseBool(text), text, "true or false");
}

}

}
