#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Operations on UTF-8 text whose lengths and indices count UTF-16 units, as content and stored records do:
/// "jä" has length 2. Searches compare exactly unless their name says otherwise; "not found" is -1.
namespace WendraGame::Text {

/// Malformed input becomes U+FFFD. Half of a surrogate pair survives the round trip.
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);
std::string FromUnit(char16_t unit);
std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoint(char32_t codePoint);
bool IsValidUtf8(std::string_view bytes);
/// The text of a file: a byte order mark selects UTF-8 or UTF-16 and is dropped; without one it is UTF-8.
std::string Decode(std::string_view bytes);

int Length(std::string_view text);
/// At, Substring, Remove and Insert throw OutOfRangeException for a place outside the text.
char16_t At(std::string_view text, int index);
std::string Substring(std::string_view text, int start);
std::string Substring(std::string_view text, int start, int length);
std::string Remove(std::string_view text, int start, int length);
std::string Insert(std::string_view text, int index, std::string_view inserted);
/// At most the first `length` units.
std::string Truncate(std::string_view text, int length);
/// Each unit as a text of its own.
std::vector<std::string> Units(std::string_view text);
std::string Reverse(std::string_view text);
std::string Repeat(std::string_view text, int count);
std::string PadLeft(std::string_view text, int width, char16_t padding = u' ');
std::string PadRight(std::string_view text, int width, char16_t padding = u' ');

int IndexOf(std::string_view text, std::string_view sought, int start = 0);
int IndexOfIgnoreCase(std::string_view text, std::string_view sought, int start = 0);
int IndexOfAny(std::string_view text, std::string_view characters, int start = 0);
int LastIndexOf(std::string_view text, std::string_view sought);
bool Contains(std::string_view text, std::string_view sought);
bool ContainsIgnoreCase(std::string_view text, std::string_view sought);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

enum class SplitOptions { KeepEmpty, RemoveEmpty };

/// With KeepEmpty, n separators give n + 1 pieces, so the empty text gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::KeepEmpty);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::KeepEmpty);
/// Splits at every one of the `characters`.
std::vector<std::string> SplitAny(std::string_view text, std::string_view characters,
                                  SplitOptions options = SplitOptions::KeepEmpty);
/// The runs between white space.
std::vector<std::string> SplitWords(std::string_view text);
/// Lines end in LF, CR or CR LF; a final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
std::string Join(std::string_view separator, const std::vector<std::string>& pieces);

/// Removes white space of any script.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
/// Removes any of the `characters`.
std::string Trim(std::string_view text, std::string_view characters);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);
/// Whether the text is empty or all white space.
bool IsBlank(std::string_view text);

/// Replaces every occurrence, left to right. An empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// Case changes one unit at a time, the same in every language, so the length never changes.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
char16_t ToUpper(char16_t unit);
char16_t ToLower(char16_t unit);
/// Makes the first unit upper case and leaves the rest.
std::string Capitalize(std::string_view text);

/// Unicode normal forms C and D.
std::string Compose(std::string_view text);
std::string Decompose(std::string_view text);

bool IsLetter(char16_t unit);
bool IsDigit(char16_t unit);
bool IsLetterOrDigit(char16_t unit);
bool IsUpper(char16_t unit);
bool IsLower(char16_t unit);
bool IsWhiteSpace(char16_t unit);
bool IsPunctuation(char16_t unit);
bool IsSymbol(char16_t unit);
bool IsControl(char16_t unit);
bool IsSurrogate(char16_t unit);
/// Any combining mark; IsNonSpacingMark is only those that take no room of their own.
bool IsMark(char16_t unit);
bool IsNonSpacingMark(char16_t unit);

/// The comparisons give -1, 0 or 1. This one goes by the units' numbers.
int CompareOrdinal(std::string_view a, std::string_view b);
/// Dictionary order, by the rules of `language` (such as "fi") or of no language in particular.
int Compare(std::string_view a, std::string_view b, std::string_view language = {});
int CompareIgnoreCase(std::string_view a, std::string_view b, std::string_view language = {});

/// Percent-encodes everything but letters, digits and "-._~".
std::string EscapeUrl(std::string_view text);
std::string UnescapeUrl(std::string_view text);

}
