/*
 * Checks the generators of wrong answers: for letters, for Finnish syllables and words, for
 * Swedish, and the general ones that follow the child's success. As they draw at random, Tally
 * repeats a draw a thousand times. Its counts are then compared with expected shares, or its keys
 * are taken as the collection of texts a generator can produce. The fixture's letters stand in the
 * order of learning, with c as the usual target.
 */
#include "AdaptationTest.h"
#include "adaptation/distractors/DravikDistractorGenerators.h"
#include "adaptation/distractors/FinnishWordDistractorGenerator.h"
#include "adaptation/distractors/GeneralDistractorGenerator.h"
#include "adaptation/distractors/LetterDistractorGenerator.h"
#include "adaptation/distractors/RandomDistractorGenerator.h"
#include "core/text/WordStructure.h"
#include "player/records/LetterKnowledge.h"

namespace WendraGame {

using testing::Not;
using Words = FinnishWordDistractorGenerator;

class Distractors : public AdaptationTest {
protected:
    /// How often each text comes up in a thousand draws.
    static std::map<std::string, int> Tally(const std::function<std::vector<std::string>()>& draw) {
        std::map<std::string, int> counts;
        for (int round = 0; round < 1000; round++) {
            for (const std::string& text : draw())
                counts[text]++;
        }
        return counts;
    }

    ContentRows letters{{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}};
    const TrialItem c{"c", "c"};
};

TEST_F(Distractors, LettersLearnedAtAboutTheSameTimeAreTheLikeliest) {
    LetterDistractorGenerator generator(1, 0);
    auto counts = Tally([&] { return Texts(generator.GetDistractors(letters, c, letters[2])); });
    // Tickets halve with each step away from c: 4 for b and d, 2 for a and e, 1 for f, 13 in all.
    // So b is due about 4000 / 13 = 307 times, and 45 either way allows for chance.
    for (const auto& [letter, tickets] : std::map<std::string, int>{{"a", 2}, {"b", 4}, {"d", 4}, {"e", 2}, {"f", 1}})
        EXPECT_NEAR(counts[letter], 1000 * tickets / 13, 45) << letter;
    EXPECT_EQ(counts["c"], 0);
}

TEST_F(Distractors, AConfusedLetterComesBackUnlessItIsForbidden) {
    // Records that f was picked when c was asked for. By distance f would be the rarest, but now
    // each draw contains it.
    Analysis::LetterKnowledge::addItemKnowledge("c", "f", {"f"});
    LetterDistractorGenerator generator(1, 0);
    const auto draw = [&] { return Texts(generator.GetDistractors(letters, c, letters[2], 0.5f)); };
    EXPECT_EQ(Tally(draw)["f"], 1000);

    // The draw refers to this row and sees the change at once. Being forbidden outweighs the
    // earlier confusion.
    letters[2].forbiddenDistractors = {"f", "b"};
    EXPECT_EQ(Tally(draw)["f"] + Tally(draw)["b"], 0);
}

TEST_F(Distractors, TheirNumberClimbsWithSuccessAndFallsWithMistakes) {
    const ContentData row{"CV", {"ka", "la", "ma", "na", "pa", "ra", "KA"}};
    RandomDistractorGenerator generator(0);
    std::vector<size_t> counts;
    for (const char outcome : std::string("++++-----+")) {
        // The number is noted before the outcome counts, so each entry shows the effect of the
        // outcomes before it. It rises by one up to 4 and falls by one down to 1, and the last +
        // comes too late to show.
        counts.push_back(generator.GetDistractors({}, TrialItem("ka", "ka"), row).size());
        generator.TrialFinished("CV", outcome == '+' ? TrialResult::CorrectOnFirst : TrialResult::Wrong);
    }
    EXPECT_THAT(counts, ElementsAre(1, 2, 3, 4, 4, 3, 2, 1, 1, 1));
    // The level asks for more than the row has. Of its seven syllables ka is the target and KA the
    // same in capitals, which leaves 5.
    EXPECT_EQ(RandomDistractorGenerator(9).GetDistractors({}, TrialItem("ka", "ka"), row).size(), 5u);
}

TEST_F(Distractors, AStrugglingChildGetsKnownOnesAndAStrongChildLookalikes) {
    const ContentData row{"Syllables_1", {"ma", "mi", "so"}};
    // Next to the target ma the row has the lookalike mi and the known so. At a success of 0.5 so
    // appears in 80% of the draws, at 0.9 in one of eight.
    Know({"so"});
    GeneralDistractorGenerator generator(1);
    const auto knownShare = [&](float success) {
        return Tally([&] { return Texts(generator.GetDistractors({}, TrialItem("ma", "ma"), row, success)); })["so"];
    };
    EXPECT_NEAR(knownShare(0.5f), 800, 45);
    EXPECT_NEAR(knownShare(0.9f), 125, 45);
}

TEST_F(Distractors, SyllablesKeepTheirStructureAndAreNeverTheTargetOrAForbiddenWord) {
    const FinnishSyllableDistractorGenerator generator(0, "");
    for (const std::string target :
         {"kä", "is", "ai", "uu", "aat", "ilt", "kaut", "puo", "tät", "tik", "kart", "too"}) {
        const std::string structure = *WordStructure::GetStructure(target);
        for (const auto& [text, count] : Tally([&] { return generator.GetRandomDistractors(target, structure, 1); })) {
            EXPECT_EQ(WordStructure::GetStructure(text), structure) << text;
            EXPECT_NE(text, target);
            EXPECT_TRUE(generator.IsAllowed(text)) << text;
        }
    }
    const FinnishSyllableDistractorGenerator tonga(0, "Tonga");
    // Changing one letter of ka gives 13 syllables with another consonant and 4 with another of
    // the five vowels.
    EXPECT_EQ(Tally([&] { return tonga.GetRandomDistractors("ka", "CV", 1); }).size(), 13u + 4u);
}

TEST_F(Distractors, ASyllableThatCannotBeVariedGetsFewer) {
    const FinnishSyllableDistractorGenerator generator(0, "");
    EXPECT_TRUE(generator.GetRandomDistractors("st", "CC", 3).empty());
    // Finnish has eight vowels, so seven doubled ones remain besides aa, however many are asked
    // for.
    EXPECT_EQ(generator.GetRandomDistractors("aa", "LL", 12).size(), 7u);
    EXPECT_THAT(generator.GetRandomDistractors("ka", "CVC", 3), Each(testing::SizeIs(testing::Le(3))));
    // Words made from a target without a vowel still reach the number asked for; an empty target
    // gives none.
    EXPECT_EQ(Words::GetRandomDistractors("st", 3, 0).size(), 3u);
    EXPECT_TRUE(Words::GetRandomDistractors("", 3, 1).empty());
}

TEST_F(Distractors, WordsAreDecentHarmoniousAndReadDifferentlyFromTheTarget) {
    // Kaska and kuti are one letter away from words that must not appear, so the ban is really put
    // to the test.
    for (const std::string target : {"st-ra-te-gi-a", "o-to", "kas-ka", "ku-ti", "kä-si"}) {
        for (const auto& [word, count] : Tally([&] { return Words::GetRandomDistractors(target, 3, 1, {"ku-ki"}); })) {
            EXPECT_THAT(StripDashes(word), Not(testing::AnyOf(StripDashes(target), "kuki", "paska", "kusi")));
            // Mixing front and back vowels is ruled out for words of up to five letters; longer
            // ones may do so.
            EXPECT_FALSE(Text::Length(word) <= 5 && Words::ContainsBackAndForwardVowels(word)) << word;
        }
    }
}

TEST_F(Distractors, DoubleLetterMistakesAreMadeAndRecognised) {
    const auto made = Tally([] { return std::vector{*Words::GetDoubleLetterDistractor("kis·sä")}; });
    using testing::Key;
    // A double consonant loses a letter, or a single vowel is doubled. The target's middle dot
    // comes back as a dash.
    EXPECT_THAT(made, UnorderedElementsAre(Key("ki-sä"), Key("kiis-sä"), Key("kis-sää")));
    EXPECT_FALSE(Words::GetDoubleLetterDistractor("k"));

    // The order does not matter, but just one letter may be doubled: tuulli doubles two, and tulki
    // adds a different one.
    EXPECT_TRUE(Words::isDoubleLetterDistractor("sää", "sä") && Words::isDoubleLetterDistractor("tuli", "tulli"));
    EXPECT_FALSE(Words::isDoubleLetterDistractor("tuli", "tuulli") || Words::isDoubleLetterDistractor("tuli", "tulki"));
}

TEST_F(Distractors, SwedishMisspellingsChangeOneLetterAndAreNeverVulgar) {
    const DravikWordDistractorGenerator generator(4, 3, 1, -1);
    const auto made = Tally([&] { return generator.getRandomDistractors("kök", 2); });
    // Another consonant gives 13 spellings and each of the other eight Swedish vowels one more.
    // One of those is the vulgar kuk, which is dropped, so 20 remain.
    EXPECT_EQ(made.size(), 13u + 8u - 1u);
    EXPECT_FALSE(made.contains("kuk"));
    EXPECT_LE(generator.getRandomDistractors("kök", 40).size(), made.size());

    harness.ExpectError(R"(ERROR generating distractors for "hmm"!)");
    // A word without a vowel leaves nothing to work with: the error is logged and the result is
    // empty.
    EXPECT_TRUE(generator.getRandomDistractors("hmm", 2).empty());
    // Nine are asked for, but besides the target c there are five letters.
    EXPECT_EQ(DravikLetterDistractorGenerator(0, 0, 0, 9).getDistractors(letters, c, letters[2]).size(), 5u);
}

}
