/*
 * Covers text handling on UTF-8 strings whose positions are counted in UTF-16 units, then number
 * formatting and parsing. Lengths and indices therefore differ from byte offsets as soon as a text
 * leaves ASCII.
 */
#include "engine/base/Text.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"

#include <gmock/gmock.h>

namespace WendraGame {

using testing::ElementsAre;

TEST(Text, CountsAndCutsByUtf16Unit) {
    EXPECT_EQ(Text::Length("jä"), 2);
    // The emoji takes two UTF-16 units, though four bytes in UTF-8.
    EXPECT_EQ(Text::Length("a😀"), 3);
    EXPECT_EQ(Text::Substring("äiti", 1, 2), "it");
    EXPECT_EQ(Text::IndexOf("pöytä", "tä"), 3);
    EXPECT_EQ(Text::Reverse("yö"), "öy");
    // Reversing by unit swaps the two halves of the emoji, so the halves must survive the first
    // pass for the second to restore them.
    EXPECT_EQ(Text::Reverse(Text::Reverse("a😀")), "a😀");
    EXPECT_EQ(Text::ToUpper("äiti ß"), "ÄITI ß");
    // One unit is left after index 1; asking for two throws instead of shortening the result.
    EXPECT_THROW(Text::Substring("jä", 1, 2), OutOfRangeException);
    EXPECT_THROW(Text::At("jä", -1), OutOfRangeException);
}

TEST(Text, SplitsAndTrims) {
    EXPECT_THAT(Text::Split(",a,,b", ','), ElementsAre("", "a", "", "b"));
    EXPECT_THAT(Text::SplitAny("aäböc;", "äö;", Text::SplitOptions::RemoveEmpty), ElementsAre("a", "b", "c"));
    // A carriage return with a line feed is one break, and a final break opens no further line.
    EXPECT_THAT(Text::SplitLines("a\r\n\nb\rc\n"), ElementsAre("a", "", "b", "c"));
    EXPECT_EQ(Text::Trim("\u00A0 ä \t"), "ä");
    EXPECT_EQ(Text::Replace("aaa", "aa", "b"), "ba");
}

TEST(Text, DecodesMarkedAndDamagedFiles) {
    EXPECT_EQ(Text::Decode("\xEF\xBB\xBFjä"), "jä");
    // The length is passed explicitly because the UTF-16 text contains zero bytes, at which a
    // plain literal would end.
    EXPECT_EQ(Text::Decode(std::string("\xFF\xFEj\0\xE4\0", 6)), "jä");
    // A lead byte without its continuation becomes one replacement character, and the z after it
    // is kept.
    EXPECT_EQ(Text::Decode("j\xE4z\xC3"), "j\uFFFDz\uFFFD");
}

TEST(Text, DictionaryOrderFollowsTheLanguage) {
    EXPECT_EQ(Text::Compare("äiti", "Bea"), -1);
    // Finnish sorts ä after z, while the default order puts it beside a.
    EXPECT_EQ(Text::Compare("äiti", "Bea", "fi"), 1);
    EXPECT_EQ(Text::CompareIgnoreCase("Äiti", "äiti"), 0);
}

TEST(Format, NumbersFollowTheirPatterns) {
    // Halves round away from zero here, so 2.5 gives 3. The float 2.675 lies slightly below its
    // decimal form yet gives 2.68, and a negative number that rounds to zero loses its sign.
    const std::tuple<FormatArgument, const char*, const char*> cases[] = {
        {0.1f, "", "0.1"},
        {1e7f, "", "1E+07"},
        {0.00001, "", "1E-05"},
        {0.0001, "", "0.0001"},
        {100.0, "", "100"},
        {2.5f, "0", "3"},
        {2.675f, "0.00", "2.68"},
        {-0.001, "0.0", "0.0"},
        {99.96, "F1", "100.0"},
        {0.5, "#.##", ".5"},
        {1234567, "N0", "1,234,567"},
        {0.256, "0.#%", "25.6%"},
        {-7, "D3", "-007"},
        {5, "00", "05"},
        {255, "x4", "00ff"},
        {0.0, "P0", "0 %"},
        {1234.5, "#,##0.00 m", "1,234.50 m"},
        {INT64_MIN, "", "-9223372036854775808"},
        {NAN, "0.0", "NaN"},
    };
    for (const auto& [number, pattern, expected] : cases)
        EXPECT_EQ(number.ToString(pattern), expected) << pattern;
}

TEST(Format, CompositeFormatsFillAlignAndRefuseNonsense) {
    // Doubled braces stand for one literal brace. Width 3 pads on the left and -3 on the right,
    // counted in characters, so the two-byte ö gets two spaces.
    EXPECT_EQ(Format::Composite("{1}: {0:0.00} {{{2,3}|{2,-3}}}", 1.5f, "jä", "ö"), "jä: 1.50 {  ö|ö  }");
    for (const char* bad : {"{1}", "{0", "a}", "{x}", "{}"})
        EXPECT_THROW(Format::Composite(bad, 1), FormatException) << bad;
}

TEST(Format, ParsesWholeTextsOnly) {
    EXPECT_EQ(Format::TryParseInt(" +12 "), 12);
    EXPECT_EQ(Format::TryParseFloat("-.5e1"), -5.0f);
    EXPECT_EQ(Format::TryParseBool("TRUE "), true);
    // 2147483648 is one more than an int can hold.
    for (const char* bad : {"", "1x", "1.0", "2147483648", "+-1"})
        EXPECT_FALSE(Format::TryParseInt(bad)) << bad;
    for (const char* bad : {"1,5", "nan", "inf"})
        EXPECT_THROW(Format::ParseFloat(bad), FormatException) << bad;
}

}
