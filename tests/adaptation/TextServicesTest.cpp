/*
 * Checks two text helpers: splitting Finnish words into syllables, and finding listed words inside
 * a text.
 */
#include "adaptation/Hyphenate.h"
#include "adaptation/WordChecker.h"
#include "adaptation/dimension/ContentData.h"

#include <gtest/gtest.h>

namespace WendraGame {

TEST(Hyphenate, SplitsFinnishWordsIntoSyllables) {
    // Each expected form loses its dashes and must get the same ones back; unsplit entries such as
    // "hmm" must come back unchanged.
    for (const std::string expected : {"ta-lo", "kis-sa", "koi-ra", "aa-mu", "au-to", "kau-an", "ruo-kaa", "lei-pä",
                                       "O-me-na", "PÖY-TÄ", "tie", "puu", "hmm", "ab", "st-ra-te-gi-a", ""})
        EXPECT_EQ(Hyphenate::AddHyphensToWord(StripDashes(expected), "-"), expected);
    EXPECT_EQ(Hyphenate::AddHyphensToWord("linja-auto", "-"), "lin-ja-au-to");
}

TEST(Hyphenate, LeavesPunctuationShortTextsAndMarkUpAlone) {
    EXPECT_EQ(Hyphenate::AddHyphens("kissa, koira!", "·"), "kis·sa, koi·ra!");
    EXPECT_EQ(Hyphenate::AddHyphens("äe", "-"), "äe");
    EXPECT_EQ(Hyphenate::AddHyphensIgnoreTags("<color=red>talo</color> {nimi} kala", "-"),
              "<color=red>ta-lo</color> {nimi} ka-la");
    EXPECT_EQ(Hyphenate::AddHyphensIgnoreTags("> talo < kala", "-"), "> talo < ka-la");
}

TEST(WordChecker, FindsListedWordsInAnyCaseAndIgnoresBlankEntries) {
    // "after" follows two commas without a space and is not taken up as a word. Matching works
    // inside longer texts, so "aHYIb" is caught.
    const WordChecker checker("Yökkäys, hyi, ,,after");
    EXPECT_TRUE(checker.IsInappropriate("aHYIb"));
    EXPECT_TRUE(checker.IsInappropriate("YÖKKÄYS"));
    EXPECT_FALSE(checker.IsInappropriate("hy"));
    EXPECT_FALSE(checker.IsInappropriate("after"));
}

}
