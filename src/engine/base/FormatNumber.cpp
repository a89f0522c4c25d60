/*
 * Writes floating-point and 64-bit whole numbers as text, by a pattern letter or by a drawn
 * picture. Number turns its value into a Decimal, and ReadStandard decides whether Standard or
 * Drawn lays out the digits. Both work on their own copy of the Decimal, so they can shift its
 * point and round it freely. NaN and the infinities are answered first because a Decimal cannot
 * hold them. The letters D and X are handled only for whole numbers, and R only for floating-point
 * ones.
 */
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace WendraGame::Format {

namespace {

/// A number as decimal digits, so that rounding it is exact: the value is 0.digits times ten to the `point`.
struct Decimal {
    // Tidy clears this along with the rest when no digits remain, so -0.001 with "F2" gives "0.00"
    // without a minus.
    bool negative = false;
    /// Without trailing zeros; empty for zero.
    std::string digits;
    // 123.45 is held as digits "12345" with point 3, and 0.05 as digits "5" with point -1.
    int point = 0;

    static Decimal From(double value, int significantDigits) {
        // 1234.5 with 7 digits prints as "1.234500e+03". Dropping the point gives "1234500", the
        // exponent plus one gives point 4, and Tidy leaves "12345".
        const std::string text = fmt::format("{:.{}e}", std::abs(value), significantDigits - 1);
        const size_t exponent = text.find('e');
        Decimal number{value < 0, Text::Replace(text.substr(0, exponent), ".", ""),
                       std::stoi(text.substr(exponent + 1)) + 1};
        number.Tidy();
        return number;
    }

    static Decimal From(int64_t value) {
        // The minus is cut from the text instead of negating the value, which would overflow for
        // the smallest int64_t.
        const std::string text = std::to_string(value).substr(value < 0);
        Decimal number{value < 0, text, int(text.size())};
        number.Tidy();
        return number;
    }

    void Tidy() {
        // For nothing but zeros the search gives npos, which wraps to 0 when one is added, so the
        // whole string is erased.
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.empty()) *this = {};
    }

    /// Halves go away from zero.
    void KeepDigits(int count) {
        if (count >= int(digits.size())) return;
        // A negative count means the rounding place lies left of the first digit's neighbour, so
        // the number becomes zero: 0.001 to one decimal has point -2 and count -1.
        const bool up = count >= 0 && digits[count] >= '5';
        digits.resize(std::max(count, 0));
        if (up) {
            // Trailing nines carry into the digit before them. For 9.96 to one decimal, "996" is
            // cut to "99", both nines go, and a new leading "1" with point 2 makes it 10.
            digits.erase(digits.find_last_not_of('9') + 1);
            if (digits.empty()) {
                digits = "0";
                ++point;
            }
            ++digits.back();
        }
        Tidy();
    }

    // Places outside the stored digits read as zero, which supplies the zeros that Tidy removed
    // and those just after the point in small numbers.
    char DigitAt(int index) const { return index >= 0 && index < int(digits.size()) ? digits[index] : '0'; }
    std::string Sign() const { return negative ? "-" : ""; }

    std::string WholePart(int fewestDigits, bool grouped) const {
        std::string text;
        // `left` is the number of whole digits still to write, this one included. For 1234567 a
        // comma follows at 7 and at 4, giving "1,234,567".
        for (int left = std::max(point, fewestDigits); left > 0; --left) {
            text += DigitAt(point - left);
            if (grouped && left > 1 && left % 3 == 1) text += ',';
        }
        return text;
    }

    /// With its point, unless it has no digits.
    std::string Fraction(int fewestDigits) const {
        std::string text;
        for (int i = 0; i < std::max(int(digits.size()) - point, fewestDigits); ++i)
            text += DigitAt(point + i);
        return text.empty() ? text : "." + text;
    }
};

struct StandardPattern {
    char letter = 'G';
    bool lowerCase = false;
    std::optional<int> precision;
};

std::optional<StandardPattern> ReadStandard(std::string_view pattern) {
    if (pattern.empty()) return StandardPattern{};
    const auto letter = static_cast<unsigned char>(pattern[0]);
    // A standard pattern is a letter and at most two digits. "F2" qualifies, while "0.00" starts
    // with a digit and is therefore drawn.
    if (pattern.size() > 3 || !std::isalpha(letter) || pattern.find_first_not_of("0123456789", 1) != pattern.npos)
        return std::nullopt;
    return StandardPattern{char(std::toupper(letter)), std::islower(letter) != 0, TryParseInt(pattern.substr(1))};
}

std::string Fixed(Decimal number, int decimals, bool grouped) {
    number.KeepDigits(number.point + decimals);
    return number.Sign() + number.WholePart(1, grouped) + number.Fraction(decimals);
}

std::string Scientific(Decimal number, int decimals, int exponentDigits, bool lowerCase) {
    // Zero has no digits to take an exponent from, so it gets 0. Setting the point to 1 afterwards
    // leaves one digit before the decimal mark.
    const int exponent = number.digits.empty() ? 0 : number.point - 1;
    number.point = 1;
    return fmt::format("{}{}{}{}{:+0{}}", number.Sign(), number.DigitAt(0), number.Fraction(decimals),
                       lowerCase ? 'e' : 'E', exponent, exponentDigits + 1);
}

std::string General(Decimal number, int significantDigits, bool lowerCase) {
    number.KeepDigits(significantDigits);
    // Rounding comes first because a carry can move the point. 0.0001 has point -3 and stays
    // plain; 0.00001 has point -4 and becomes "1E-05".
    if (number.point > significantDigits || number.point < -3) return Scientific(number, 0, 2, lowerCase);
    return number.Sign() + number.WholePart(1, false) + number.Fraction(0);
}

std::string Standard(Decimal number, StandardPattern pattern, int defaultDigits) {
    switch (pattern.letter) {
    case 'F': return Fixed(number, pattern.precision.value_or(2), false);
    case 'N': return Fixed(number, pattern.precision.value_or(2), true);
    case 'P':
        // Two places to the right multiply by 100. Zero is left alone, as a point of 2 would make
        // WholePart write "00".
        if (!number.digits.empty()) number.point += 2;
        return Fixed(number, pattern.precision.value_or(2), true) + " %";
    case 'E':
        number.KeepDigits(pattern.precision.value_or(6) + 1);
        return Scientific(number, pattern.precision.value_or(6), 3, pattern.lowerCase);
    // "G0" acts like plain "G": a precision of zero and a missing one both fall back to the
    // default.
    case 'G': return General(number, pattern.precision > 0 ? *pattern.precision : defaultDigits, pattern.lowerCase);
    default: throw FormatException(fmt::format("'{}' is not a pattern for this number", pattern.letter));
    }
}

std::string Literal(std::string_view text) {
    return Text::Replace(Text::Replace(Text::Replace(text, "'", ""), "\"", ""), "\\", "");
}

/// Formats by a pattern such as "#,##0.0# %".
std::string Drawn(Decimal number, std::string_view pattern) {
    size_t start = pattern.find_first_of("0#");
    if (start == pattern.npos) return Literal(pattern);
    // A point directly before the first digit place belongs to the picture, as in ".00", and not
    // to the literal text.
    if (start > 0 && pattern[start - 1] == '.') --start;
    const std::string_view picture = pattern.substr(start, pattern.find_first_not_of("0#.,", start) - start);
    const std::string whole = std::string(picture.substr(0, picture.find('.')));
    const std::string_view fraction = picture.substr(std::min(whole.size() + 1, picture.size()));
    const std::string wholeDigits = Text::Replace(whole, ",", "");

    if (Text::Contains(pattern, "%") && !Text::Contains(pattern, "\\%") && !number.digits.empty()) number.point += 2;
    number.KeepDigits(number.point + int(fraction.size()));
    // Counts the places from the first "0" on: "#,##0" asks for at least one whole digit, while
    // "#.0" asks for none and shows 0.5 as ".5".
    const int fewestWhole = int(wholeDigits.size() - std::min(wholeDigits.find('0'), wholeDigits.size()));
    // The last "0" in the fraction sets how many decimals must appear; later "#" places show only
    // digits that exist. "0.0##" writes 1.5 as "1.5".
    return number.Sign() + Literal(pattern.substr(0, start)) + number.WholePart(fewestWhole, whole != wholeDigits) +
           number.Fraction(int(fraction.rfind('0') + 1)) + Literal(pattern.substr(start + picture.size()));
}

template <class Real>
std::string RealNumber(Real value, std::string_view pattern, int defaultDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const auto standard = ReadStandard(pattern);
    if (!standard) return Drawn(Decimal::From(value, defaultDigits), pattern);
    if (standard->letter == 'R') return Text::ToUpper(fmt::format("{}", value));
    const bool asksForDigits = standard->letter == 'G' || standard->letter == 'E';
    // A precision after G or E can raise the digits taken from the value, as "G9" does for a
    // float. Other letters stay at the default and fill up with zeros, so 0.1f with "F9" gives
    // "0.100000000".
    const int digits = std::max(defaultDigits, asksForDigits ? standard->precision.value_or(0) : 0);
    return Standard(Decimal::From(value, digits), *standard, defaultDigits);
}

}

std::string Number(float value, std::string_view pattern) {
    return RealNumber(value, pattern, 7);
}
std::string Number(double value, std::string_view pattern) {
    return RealNumber(value, pattern, 15);
}

std::string Number(int64_t value, std::string_view pattern) {
    const Decimal number = Decimal::From(value);
    const auto standard = ReadStandard(pattern);
    if (!standard) return Drawn(number, pattern);
    const int fewestDigits = std::max(1, standard->precision.value_or(1));
    if (standard->letter == 'D') return number.Sign() + number.WholePart(fewestDigits, false);
    if (standard->letter == 'X') {
        // Negative values show their two's complement form in 32 bits if they fit, otherwise in
        // 64: -1 with "X" gives "FFFFFFFF".
        const std::string digits =
            fmt::format("{:0{}x}", value == int32_t(value) ? uint32_t(value) : uint64_t(value), fewestDigits);
        return standard->lowerCase ? digits : Text::ToUpper(digits);
    }
    // An int64_t has at most 19 digits, so plain "G" neither rounds it nor switches to an
    // exponent.
    return Standard(number, *standard, 19);
}

}
