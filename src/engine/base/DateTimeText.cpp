// Dates and lengths of time to and from text.
#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

namespace WendraGame {

namespace {

constexpr std::string_view MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view DAY_NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::string_view HALVES_OF_DAY[] = {"AM", "PM"};
constexpr size_t FRACTION_DIGITS = 7;

// One-letter patterns and what they stand for. The empty entry is the default layout.
constexpr std::pair<std::string_view, std::string_view> STANDARD_PATTERNS[] = {
    {"", "MM/dd/yyyy HH:mm:ss"},
    {"d", "MM/dd/yyyy"},
    {"t", "HH:mm"},
    {"T", "HH:mm:ss"},
    {"g", "MM/dd/yyyy HH:mm"},
    {"G", "MM/dd/yyyy HH:mm:ss"},
    {"s", "yyyy-MM-ddTHH:mm:ss"},
    {"u", "yyyy-MM-dd HH:mm:ssZ"},
    {"o", "yyyy-MM-ddTHH:mm:ss.fffffff"},
    {"r", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"},
};

/// A run of one field letter, or else literal text.
struct Token {
    // 0 marks literal text, which falls through to the default case of the switches on this field.
    char field = 0;
    size_t count = 0;
    std::string_view literal;
};

// Splits a pattern into runs and literals: "yyyy-M" becomes four y, the literal "-" and one M.
// Letters that are not field letters, such as T and Z, stand for themselves.
std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    while (!pattern.empty()) {
        const char first = pattern[0];
        size_t used = 1;
        if (std::string_view("yMdHhmsft").find(first) != pattern.npos) {
            // The search finds nothing when the run reaches the end of the pattern, so the length
            // is capped at what is left.
            used = std::min(pattern.find_first_not_of(first), pattern.size());
            tokens.push_back({first, used});
        } else if (first == '\'' || first == '"') {
            // Quoted text is literal even where it holds field letters, as the M in 'GMT'. Without
            // a closing quote the rest of the pattern is the literal, and the count of used
            // characters is capped further down.
            tokens.push_back({.literal = pattern.substr(1, pattern.find(first, 1) - 1)});
            used = tokens.back().literal.size() + 2;
        } else if (first == '\\') {
            tokens.push_back({.literal = pattern.substr(1, 1)});
            used = 2;
        } else if (first != '%') {
            // A percent sign yields no token. It lets "%d" mean a lone day field, where "d" alone
            // would be taken as a standard pattern.
            tokens.push_back({.literal = pattern.substr(0, 1)});
        }
        pattern.remove_prefix(std::min(used, pattern.size()));
    }
    return tokens;
}

std::vector<Token> TokenizeDate(std::string_view pattern) {
    for (const auto& [letter, expansion] : STANDARD_PATTERNS)
        if (pattern == letter) return Tokenize(expansion);
    return Tokenize(pattern);
}

std::string Padded(int value, const Token& token) {
    // The run's length is the least width, not a limit: 5 under "mm" gives "05", and 12 under "m"
    // gives "12".
    return fmt::format("{:0{}}", value, token.count);
}

std::string_view Shortened(std::string_view name, const Token& token) {
    return token.count == 3 ? name.substr(0, 3) : name;
}

std::string WriteSpanField(TimeSpan span, const Token& token) {
    switch (token.field) {
    case 'd': return Padded(span.Days(), token);
    case 'H':
    case 'h': return Padded(span.Hours(), token);
    case 'm': return Padded(span.Minutes(), token);
    case 's': return Padded(span.Seconds(), token);
    // Seven digits show a single tick. Shorter runs are cut, not rounded, so 0.99 s under "f"
    // gives "9". The span must not be negative, or the sign would take up a place.
    case 'f': return fmt::format("{:07}", span.ticks % TimeSpan::TICKS_PER_SECOND).substr(0, token.count);
    default: return std::string(token.literal);
    }
}

std::string WriteDateField(DateTime time, const Token& token) {
    const bool named = token.count > 2;
    switch (token.field) {
    case 'y': return Padded(named ? time.Year() : time.Year() % 100, token);
    case 'M': return named ? std::string(Shortened(MONTH_NAMES[time.Month() - 1], token)) : Padded(time.Month(), token);
    case 'd':
        return named ? std::string(Shortened(DAY_NAMES[int(time.DayOfWeek())], token)) : Padded(time.Day(), token);
    // Maps 0 to 12 and 13 to (13 + 11) % 12 + 1 = 1.
    case 'h': return Padded((time.Hour() + 11) % 12 + 1, token);
    case 't': return std::string(HALVES_OF_DAY[time.Hour() / 12].substr(0, token.count));
    default: return WriteSpanField(time.TimeOfDay(), token);
    }
}

/// Takes the fields of a date off the front of a text.
class DateReader {
public:
    explicit DateReader(std::string_view text) : rest(text) {}

    /// Takes nothing unless the whole pattern matches.
    bool Take(std::string_view pattern) {
        // Works on a copy, so a pattern that fails halfway leaves neither the text nor the fields
        // changed.
        DateReader attempt = *this;
        for (const Token& token : TokenizeDate(pattern))
            if (!attempt.TakeToken(token)) return false;
        *this = attempt;
        return true;
    }

    bool TakeAny(std::initializer_list<std::string_view> patterns) {
        // Stops at the first pattern that matches, so a longer layout must be listed before one
        // that is its beginning, as "HH:mm" before "HH".
        return std::ranges::any_of(patterns, [this](std::string_view pattern) { return Take(pattern); });
    }

    void TakeZone() {
        if (TakeAny({"Z", "' GMT'", "' UTC'"})) return;
        const bool ahead = rest.starts_with('+');
        if (!ahead && !rest.starts_with('-')) return;
        // A separate reader keeps the zone's digits from overwriting the hour and minute already
        // read.
        DateReader zone(rest.substr(1));
        // The sign is still in the text at this point, so Result will reject it as left over.
        if (!zone.TakeAny({"HH:mm", "HHmm", "HH"})) return;
        // "+05:30" gives 330 and "-05:30" gives -330. Result subtracts this to arrive at universal
        // time.
        zoneMinutes = (zone.hour * 60 + zone.minute) * (ahead ? 1 : -1);
        rest = zone.rest;
    }

    /// Nothing when text is left over or the date does not exist.
    std::optional<DateTime> Result() const {
        if (!rest.empty()) return std::nullopt;
        try {
            // 12 AM gives 12 % 12 + 0 = 0 and 12 PM gives 0 + 12 = 12. Without AM or PM the hour
            // stands as read.
            const int fullHour = halfOfDay < 0 ? hour : hour % 12 + halfOfDay * 12;
            const DateTime time = DateTime::FromDate(year, month, day, fullHour, minute, second);
            // The fraction is added as ticks because AddMinutes rounds to whole milliseconds.
            // FromTicks then checks the range again, since the zone can carry a date out of the
            // calendar.
            return DateTime::FromTicks(time.AddMinutes(-zoneMinutes).ticks + fractionTicks);
        } catch (const OutOfRangeException&) {
            return std::nullopt;
        }
    }

private:
    bool TakeToken(const Token& token) {
        // A weekday has to be a known name but is not compared with the date.
        int unusedWeekday = 0;
        switch (token.field) {
        case 'y': return TakeYear(token);
        case 'M': return token.count > 2 ? TakeName(MONTH_NAMES, token, 1, month) : TakeNumber(token.count, 2, month);
        case 'd':
            return token.count > 2 ? TakeName(DAY_NAMES, token, 0, unusedWeekday) : TakeNumber(token.count, 2, day);
        case 'H':
        case 'h': return TakeNumber(token.count, 2, hour);
        case 'm': return TakeNumber(token.count, 2, minute);
        case 's': return TakeNumber(token.count, 2, second);
        case 'f': return TakeFraction(token);
        case 't': return TakeName(HALVES_OF_DAY, token, 0, halfOfDay);
        default: return TakeLiteral(token.literal);
        }
    }

    bool TakeLiteral(std::string_view literal) {
        if (!rest.starts_with(literal)) return false;
        rest.remove_prefix(literal.size());
        return true;
    }

    bool TakeNumber(size_t fewestDigits, size_t mostDigits, int& value) {
        // Takes the leading digits, up to the most allowed. Callers pass at least 1 as the fewest,
        // so stoi does not see empty text, and at most 7 as the most, so the number fits an int.
        const size_t count = std::min({rest.find_first_not_of("0123456789"), rest.size(), mostDigits});
        if (count < fewestDigits) return false;
        value = std::stoi(std::string(rest.substr(0, count)));
        rest.remove_prefix(count);
        return true;
    }

    bool TakeYear(const Token& token) {
        if (token.count > 2) return TakeNumber(4, 4, year);
        if (!TakeNumber(token.count, 2, year)) return false;
        // Two-digit years run from 1950 to 2049: 49 becomes 2049 and 50 becomes 1950.
        year += year < 50 ? 2000 : 1900;
        return true;
    }

    bool TakeFraction(const Token& token) {
        const size_t before = rest.size();
        if (!TakeNumber(token.count, FRACTION_DIGITS, fractionTicks)) return false;
        // Scales the digits read to ticks: ".25" reads 25, and five more places make it 2'500'000
        // ticks, or 0.25 s.
        for (size_t digits = before - rest.size(); digits < FRACTION_DIGITS; ++digits)
            fractionTicks *= 10;
        return true;
    }

    bool TakeName(std::span<const std::string_view> names, const Token& token, int firstNumber, int& value) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (!TakeLiteral(Shortened(names[i], token))) continue;
            value = firstNumber + int(i);
            return true;
        }
        return false;
    }

    std::string_view rest;
    // Fields that a pattern leaves out keep these values, so a time alone falls on 1 January of
    // year 1.
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, fractionTicks = 0;
    int halfOfDay = -1;
    int zoneMinutes = 0;
};

}

std::string TimeSpan::ToString(std::string_view pattern) const {
    // The lowest int64_t has no positive counterpart, so it is raised by one tick before the sign
    // is turned.
    const TimeSpan length = ticks < 0 ? TimeSpan{-std::max(ticks, -INT64_MAX)} : *this;
    if (pattern.empty() || pattern == "c") {
        // The inner calls pass a pattern and a length that is not negative, so they go straight to
        // the loop below. Only this default form writes the sign; with a pattern of its own, minus
        // 90 minutes under "h:mm" gives "1:30".
        return (ticks < 0 ? "-" : "") + length.ToString(Days() != 0 ? "d.hh:mm:ss" : "hh:mm:ss") +
               (ticks % TICKS_PER_SECOND != 0 ? length.ToString(".fffffff") : "");
    }
    std::string text;
    for (const Token& token : Tokenize(pattern))
        text += WriteSpanField(length, token);
    return text;
}

std::string DateTime::ToString(std::string_view pattern) const {
    std::string text;
    // Arithmetic can leave ticks outside the calendar. Clamping keeps the month and weekday in
    // range as indexes into the name tables.
    for (const Token& token : TokenizeDate(pattern))
        text += WriteDateField(std::clamp(*this, MIN, MAX), token);
    return text;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    // The reader only views its text, so this string has to outlive it.
    const std::string trimmed = Text::Trim(text);
    DateReader reader(trimmed);
    // The separator decides the order of day and month: "3/4/2024" is 4 March, "3.4.2024" is 3
    // April.
    if (!reader.TakeAny({"yyyy-M-d", "yyyy/M/d", "M/d/yyyy", "d.M.yyyy", "ddd, d MMM yyyy"})) return std::nullopt;
    if (reader.TakeAny({" H:m", "TH:m"})) {
        // Seconds, AM or PM and the zone are each optional, so these results are ignored. Whatever
        // none of them takes makes Result return nothing.
        reader.TakeAny({":s.f", ":s"});
        reader.Take(" tt");
        reader.TakeZone();
    }
    return reader.Result();
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern) {
    DateReader reader(text);
    return reader.Take(pattern) ? reader.Result() : std::nullopt;
}

}
