// The half of the text module that knows Unicode: encodings, case, categories and dictionary order.
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <map>
#include <memory>

namespace WendraGame::Text {

namespace {

// Stands for whatever cannot be decoded. The callers supply it, because TakeCodePoint only reports
// failure and IsValidUtf8 needs to tell a real U+FFFD from a broken byte.
constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

/// Takes the first code point off the text. Unlike a strict decoder it lets a lone surrogate through.
std::optional<char32_t> TakeCodePoint(std::string_view& text) {
    // The text must not be empty. The lead is taken off before it is checked, so a call always
    // shortens the text and the callers' loops end even on broken input.
    const auto lead = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    if (!U8_IS_LEAD(lead)) return std::nullopt;

    // The smallest code point that needs this many trail bytes; a lower result is an overlong form
    // and is refused. E0 80 80 decodes to 0, which is below 0x800.
    static constexpr char32_t LOWEST_WITH_TRAIL[] = {0, 0x80, 0x800, 0x10000};
    const int trailCount = U8_COUNT_TRAIL_BYTES_UNSAFE(lead);
    // Keeps the lead's payload: the mask is 0x1F with one trail byte, 0x0F with two, 0x07 with
    // three. For "ä", C3 A4, that leaves 3, and 3 << 6 | 0x24 gives 0xE4.
    char32_t codePoint = lead & (0x3F >> trailCount);
    for (int i = 0; i < trailCount; ++i) {
        // The byte that breaks a sequence stays in the text, so C3 41 gives one failure and then
        // "A".
        if (text.empty() || !U8_IS_TRAIL(text.front())) return std::nullopt;
        codePoint = codePoint << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    if (codePoint < LOWEST_WITH_TRAIL[trailCount] || codePoint > LAST_CODE_POINT) return std::nullopt;
    return codePoint;
}

// The macro checks nothing, so a number past U+10FFFF is replaced first. A surrogate is written as
// three bytes, D800 as ED A0 80, which TakeCodePoint reads back.
void Append(std::string& text, char32_t codePoint) {
    char bytes[U8_MAX_LENGTH];
    int length = 0;
    U8_APPEND_UNSAFE(bytes, length, codePoint > LAST_CODE_POINT ? REPLACEMENT : codePoint);
    text.append(bytes, length);
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    // The high byte is at i + 1 in little endian and at i in big endian, so 41 00 and 00 41 both
    // give "A". An odd byte at the end is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += char16_t(uint8_t(bytes[i + !bigEndian]) << 8 | uint8_t(bytes[i + bigEndian]));
    return FromUtf16(units);
}

std::string MapUnits(std::string_view text, char16_t (*map)(char16_t)) {
    std::u16string units = ToUtf16(text);
    std::ranges::transform(units, units.begin(), map);
    return FromUtf16(units);
}

void Check(UErrorCode status) {
    // ICU's warnings are not failures, so a language that falls back to more general rules passes.
    if (U_FAILURE(status)) throw InvalidOperationException(std::string("Unicode data: ") + u_errorName(status));
}

std::string Normalize(std::string_view text, UNormalization2Mode mode) {
    UErrorCode status = U_ZERO_ERROR;
    // The instance belongs to ICU and must not be deleted. The "nfc" data serves both forms;
    // `mode` picks one.
    const icu::Normalizer2* normalizer = icu::Normalizer2::getInstance(nullptr, "nfc", mode, status);
    Check(status);
    std::string normalized;
    normalizer->normalize(icu::UnicodeString::fromUTF8(text), status).toUTF8String(normalized);
    return normalized;
}

int Collate(std::string_view a, std::string_view b, std::string_view language, UColAttributeValue strength) {
    // Making a collator is slow, so they are kept by language and strength. Each thread has its
    // own map, which therefore needs no lock.
    static thread_local std::map<std::pair<std::string, UColAttributeValue>, std::unique_ptr<icu::Collator>> collators;
    UErrorCode status = U_ZERO_ERROR;
    auto& collator = collators[{std::string(language), strength}];
    // Empty on first use, and after a failed creation, which is then tried again. Check must come
    // before setAttribute, as a failed creation gives null.
    if (!collator) {
        collator.reset(icu::Collator::createInstance(icu::Locale(std::string(language).c_str()), status));
        Check(status);
        collator->setAttribute(UCOL_STRENGTH, strength, status);
    }
    return collator->compareUTF8(a, b, status);
}

bool InCategories(char16_t unit, uint32_t mask) {
    // A unit has one category, hence one bit. Surrogates have their own, so half of a letter
    // beyond U+FFFF is no letter here.
    return (U_GET_GC_MASK(unit) & mask) != 0;
}

}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    // Enough for any input: a unit uses up at least one byte, and a pair comes from four.
    units.reserve(text.size());
    while (!text.empty()) {
        const char32_t codePoint = TakeCodePoint(text).value_or(REPLACEMENT);
        if (codePoint <= 0xFFFF)
            units += char16_t(codePoint);
        else
            units += {U16_LEAD(codePoint), U16_TRAIL(codePoint)};
    }
    return units;
}

std::string FromUtf16(std::u16string_view units) {
    std::string text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        char32_t codePoint;
        // Joins a lead and the trail after it and moves i past both; a lone half comes out as
        // itself.
        U16_NEXT(units, i, units.size(), codePoint);
        Append(text, codePoint);
    }
    return text;
}

std::string FromUnit(char16_t unit) {
    return FromCodePoint(unit);
}

std::u32string ToCodePoints(std::string_view text) {
    std::u32string codePoints;
    while (!text.empty())
        codePoints += TakeCodePoint(text).value_or(REPLACEMENT);
    return codePoints;
}

std::string FromCodePoint(char32_t codePoint) {
    std::string text;
    Append(text, codePoint);
    return text;
}

bool IsValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto codePoint = TakeCodePoint(bytes);
        if (!codePoint || U_IS_SURROGATE(*codePoint)) return false;
    }
    return true;
}

std::string Decode(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // The round trip puts U+FFFD where the bytes are broken.
    return IsValidUtf8(bytes) ? std::string(bytes) : FromUtf16(ToUtf16(bytes));
}

int Length(std::string_view text) {
    // Counts what ToUtf16 would write without building it: 1 up to U+FFFF, 2 beyond.
    int length = 0;
    while (!text.empty())
        length += U16_LENGTH(TakeCodePoint(text).value_or(REPLACEMENT));
    return length;
}

std::string ToUpper(std::string_view text) {
    return MapUnits(text, ToUpper);
}
std::string ToLower(std::string_view text) {
    return MapUnits(text, ToLower);
}
char16_t ToUpper(char16_t unit) {
    // The simple one-to-one mapping: "ß" stays "ß" rather than becoming "SS".
    return static_cast<char16_t>(u_toupper(unit));
}
char16_t ToLower(char16_t unit) {
    return static_cast<char16_t>(u_tolower(unit));
}

std::string Capitalize(std::string_view text) {
    std::u16string units = ToUtf16(text);
    if (!units.empty()) units[0] = ToUpper(units[0]);
    return FromUtf16(units);
}

std::string Compose(std::string_view text) {
    return Normalize(text, UNORM2_COMPOSE);
}
std::string Decompose(std::string_view text) {
    return Normalize(text, UNORM2_DECOMPOSE);
}

bool IsLetter(char16_t unit) {
    return InCategories(unit, U_GC_L_MASK);
}
bool IsDigit(char16_t unit) {
    return InCategories(unit, U_GC_ND_MASK);
}
bool IsLetterOrDigit(char16_t unit) {
    return InCategories(unit, U_GC_L_MASK | U_GC_ND_MASK);
}
bool IsUpper(char16_t unit) {
    // Title case letters such as "ǅ" are neither upper nor lower case, though IsLetter accepts
    // them.
    return InCategories(unit, U_GC_LU_MASK);
}
bool IsLower(char16_t unit) {
    return InCategories(unit, U_GC_LL_MASK);
}
bool IsWhiteSpace(char16_t unit) {
    return u_isUWhiteSpace(unit);
}
bool IsPunctuation(char16_t unit) {
    return InCategories(unit, U_GC_P_MASK);
}
bool IsSymbol(char16_t unit) {
    return InCategories(unit, U_GC_S_MASK);
}
bool IsControl(char16_t unit) {
    return InCategories(unit, U_GC_CC_MASK);
}
bool IsSurrogate(char16_t unit) {
    return U16_IS_SURROGATE(unit);
}
bool IsMark(char16_t unit) {
    return InCategories(unit, U_GC_M_MASK);
}
bool IsNonSpacingMark(char16_t unit) {
    return InCategories(unit, U_GC_MN_MASK);
}

int CompareOrdinal(std::string_view a, std::string_view b) {
    // The units' order can differ from that of the bytes: U+1F600 starts with D83D and so sorts
    // before U+FF5E.
    return std::clamp(ToUtf16(a).compare(ToUtf16(b)), -1, 1);
}

int Compare(std::string_view a, std::string_view b, std::string_view language) {
    return Collate(a, b, language, UCOL_TERTIARY);
}

int CompareIgnoreCase(std::string_view a, std::string_view b, std::string_view language) {
    // The secondary strength still tells accents apart: "a" equals "A" but not "ä".
    return Collate(a, b, language, UCOL_SECONDARY);
}

}
