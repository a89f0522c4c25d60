/*
 * Text functions on byte strings whose positions and lengths count UTF-16 units. Functions that
 * take or return a position convert to UTF-16, work there and convert the result back, so each
 * call costs a pass over the whole text. Searches that need no position, splitting at a string,
 * line splitting and URL escaping work on the bytes directly. TrimWhile and SplitWhere carry the
 * trimming and splitting by single units, with a predicate to choose them.
 */
#include "engine/base/Text.h"

#include "engine/base/Exceptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace WendraGame::Text {

namespace {

constexpr size_t NOT_FOUND = std::string_view::npos;

// Throws unless the range fits. A start equal to the size passes with length 0, so Substring from
// the end is empty and Insert there appends.
void CheckRange(size_t size, int start, int length) {
    // Negatives are ruled out before the casts, and the sum is taken in size_t, where two ints
    // cannot overflow.
    if (start < 0 || length < 0 || size_t(start) + size_t(length) > size)
        throw OutOfRangeException(fmt::format("{} units from {} do not lie within a text of {}", length, start, size));
}

int ToIndex(size_t position) {
    return position == NOT_FOUND ? -1 : static_cast<int>(position);
}

template <class Predicate>
std::string TrimWhile(std::string_view text, bool start, bool end, Predicate unwanted) {
    const std::u16string units = ToUtf16(text);
    // A view into `units`, so trimming only moves its ends and copies nothing.
    std::u16string_view kept = units;
    while (start && !kept.empty() && unwanted(kept.front()))
        kept.remove_prefix(1);
    // When the first loop has removed everything, the empty test stops this one from reading a
    // last unit.
    while (end && !kept.empty() && unwanted(kept.back()))
        kept.remove_suffix(1);
    // With nothing trimmed, the original bytes are returned without a conversion back.
    return kept.size() == units.size() ? std::string(text) : FromUtf16(kept);
}

auto IsAnyOf(std::string_view characters) {
    // The lambda owns the converted units, so it does not depend on `characters` staying alive. An
    // empty set matches nothing.
    return [units = ToUtf16(characters)](char16_t unit) { return units.find(unit) != NOT_FOUND; };
}

template <class Predicate>
std::vector<std::string> SplitWhere(std::string_view text, SplitOptions options, Predicate isSeparator) {
    const std::u16string units = ToUtf16(text);
    std::vector<std::string> pieces;
    // Each pass starts one past the last separator. With KeepEmpty, "a,,b" gives "a", "", "b", and
    // "a," gives "a" and "".
    for (auto start = units.begin();; ++start) {
        const auto end = std::find_if(start, units.end(), isSeparator);
        if (end != start || options == SplitOptions::KeepEmpty) pieces.push_back(FromUtf16({start, end}));
        // Returning here, before the step forward, keeps `start` from passing the end.
        if (end == units.end()) return pieces;
        start = end;
    }
}

}

char16_t At(std::string_view text, int index) {
    const std::u16string units = ToUtf16(text);
    CheckRange(units.size(), index, 1);
    return units[index];
}

std::string Substring(std::string_view text, int start) {
    const std::u16string units = ToUtf16(text);
    CheckRange(units.size(), start, 0);
    return FromUtf16(units.substr(start));
}

std::string Substring(std::string_view text, int start, int length) {
    const std::u16string units = ToUtf16(text);
    CheckRange(units.size(), start, length);
    return FromUtf16(units.substr(start, length));
}

std::string Remove(std::string_view text, int start, int length) {
    std::u16string units = ToUtf16(text);
    CheckRange(units.size(), start, length);
    return FromUtf16(units.erase(start, length));
}

std::string Insert(std::string_view text, int index, std::string_view inserted) {
    std::u16string units = ToUtf16(text);
    CheckRange(units.size(), index, 0);
    return FromUtf16(units.insert(index, ToUtf16(inserted)));
}

std::string Truncate(std::string_view text, int length) {
    // Never throws: a negative length counts as 0, and substr stops at the end when the length
    // exceeds the text.
    return FromUtf16(ToUtf16(text).substr(0, std::max(0, length)));
}

std::vector<std::string> Units(std::string_view text) {
    std::vector<std::string> units;
    for (const char16_t unit : ToUtf16(text))
        units.push_back(FromUnit(unit));
    return units;
}

std::string Reverse(std::string_view text) {
    std::u16string units = ToUtf16(text);
    std::ranges::reverse(units);
    return FromUtf16(units);
}

// A count of zero or less gives an empty text, which the padding functions rely on.
std::string Repeat(std::string_view text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

std::string PadLeft(std::string_view text, int width, char16_t padding) {
    // Width 3 and "7" padded with "0" gives two zeros and then the text, "007". A text already
    // wider makes the count negative and comes back uncut.
    return Repeat(FromUnit(padding), width - Length(text)).append(text);
}

std::string PadRight(std::string_view text, int width, char16_t padding) {
    return std::string(text) + Repeat(FromUnit(padding), width - Length(text));
}

int IndexOf(std::string_view text, std::string_view sought, int start) {
    // A negative start turns into a huge size_t, so like one past the end it gives -1 instead of
    // throwing.
    return ToIndex(ToUtf16(text).find(ToUtf16(sought), start));
}

int IndexOfIgnoreCase(std::string_view text, std::string_view sought, int start) {
    return IndexOf(ToUpper(text), ToUpper(sought), start);
}

int IndexOfAny(std::string_view text, std::string_view characters, int start) {
    return ToIndex(ToUtf16(text).find_first_of(ToUtf16(characters), start));
}

int LastIndexOf(std::string_view text, std::string_view sought) {
    // Gives the start of the last match: "ab" in "abab" is at 2.
    return ToIndex(ToUtf16(text).rfind(ToUtf16(sought)));
}
bool Contains(std::string_view text, std::string_view sought) {
    return text.find(sought) != NOT_FOUND;
}
bool ContainsIgnoreCase(std::string_view text, std::string_view sought) {
    return Contains(ToUpper(text), ToUpper(sought));
}
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return ToUpper(text).starts_with(ToUpper(prefix));
}
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return ToUpper(text).ends_with(ToUpper(suffix));
}
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Identical texts are settled by the first test without building upper-case copies.
    return a == b || ToUpper(a) == ToUpper(b);
}

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    // Views the parameter as a text of one character. The pieces are copies, so nothing refers to
    // it after the call.
    return Split(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
    std::vector<std::string> pieces;
    while (true) {
        // An empty separator is never found, so the whole text comes back as one piece rather than
        // looping forever.
        const size_t end = separator.empty() ? NOT_FOUND : text.find(separator);
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty() || options == SplitOptions::KeepEmpty) pieces.emplace_back(piece);
        // Must come before the prefix is removed, since NOT_FOUND is no usable length.
        if (end == NOT_FOUND) return pieces;
        text.remove_prefix(end + separator.size());
    }
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view characters, SplitOptions options) {
    return SplitWhere(text, options, IsAnyOf(characters));
}

std::vector<std::string> SplitWords(std::string_view text) {
    // Dropping empty pieces makes a run of white space count as one gap, and a blank text give no
    // words.
    return SplitWhere(text, SplitOptions::RemoveEmpty, IsWhiteSpace);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        // Without a further line break, the rest of the text is the last line.
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
        // Testing for the return first and the newline second takes "\r\n" as one break, while
        // "\n\n" stays two. A break at the very end adds no empty line: "a\r\nb\n" gives "a" and
        // "b".
        if (text.starts_with('\r')) text.remove_prefix(1);
        if (text.starts_with('\n')) text.remove_prefix(1);
    }
    return lines;
}

std::string Join(std::string_view separator, const std::vector<std::string>& pieces) {
    // The pieces and separator are passed as arguments, so braces in them are not read as format
    // fields.
    return fmt::format("{}", fmt::join(pieces, separator));
}

std::string Trim(std::string_view text) {
    return TrimWhile(text, true, true, IsWhiteSpace);
}
std::string TrimStart(std::string_view text) {
    return TrimWhile(text, true, false, IsWhiteSpace);
}
std::string TrimEnd(std::string_view text) {
    return TrimWhile(text, false, true, IsWhiteSpace);
}
std::string Trim(std::string_view text, std::string_view characters) {
    return TrimWhile(text, true, true, IsAnyOf(characters));
}
std::string TrimStart(std::string_view text, std::string_view characters) {
    return TrimWhile(text, true, false, IsAnyOf(characters));
}
std::string TrimEnd(std::string_view text, std::string_view characters) {
    return TrimWhile(text, false, true, IsAnyOf(characters));
}
bool IsBlank(std::string_view text) {
    // An empty text counts as blank.
    return std::ranges::all_of(ToUtf16(text), IsWhiteSpace);
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // Each match lies between two pieces, where Join puts `to`. Empty pieces matter: "a--b" must
    // split into "a", "", "b" to become "a++b". Inserted text is not searched again, and an empty
    // `from` changes nothing.
    return Join(to, Split(text, from));
}

std::string EscapeUrl(std::string_view text) {
    std::string escaped;
    // Unsigned, so that bytes from 0x80 up are not negative for isalnum and print as two hex
    // digits. A character of several bytes becomes one escape per byte.
    for (const unsigned char byte : text) {
        const bool plain =
            (byte < 0x80 && std::isalnum(byte)) || std::string_view("-._~").find(char(byte)) != NOT_FOUND;
        escaped += plain ? std::string(1, char(byte)) : fmt::format("%{:02X}", byte);
    }
    return escaped;
}

std::string UnescapeUrl(std::string_view text) {
    std::string plain;
    while (!text.empty()) {
        uint8_t byte = 0;
        // The parser must stop exactly after both digits. In "%4G" it stops after one, so the
        // percent sign is kept and the rest is read as plain text.
        const bool escaped = text.size() >= 3 && text[0] == '%' &&
                             std::from_chars(text.data() + 1, text.data() + 3, byte, 16).ptr == text.data() + 3;
        plain += escaped ? char(byte) : text[0];
        // Decoded bytes are not looked at again: "%2541" becomes "%41", not "A".
        text.remove_prefix(escaped ? 3 : 1);
    }
    return plain;
}

}
