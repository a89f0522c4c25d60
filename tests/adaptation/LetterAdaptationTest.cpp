/*
 * Covers how a letter level picks the letters to learn, chooses their distractors, judges a letter
 * as known and reports at its end. Start reads the current player's knowledge, mistakes, alerts
 * and settings, so a test prepares these first and starts a new level to see a change.
 * EndAdaptation writes back to the player, where the last tests look for learned dates and the
 * list of current letters. NewPlayer separates children who must not share a history.
 */
#include "adaptation/letters/LetterAdaptation.h"
#include "AdaptationTest.h"
#include "player/Player.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "player/stats/PlayerKnowledge.h"

namespace WendraGame {

class Letters : public AdaptationTest {
protected:
    // The default level has twelve letters. Their order matters, as new letters are taken from the
    // front unless the name, an alert or the letter case says otherwise.
    std::shared_ptr<LetterAdaptation> Start(const std::string& letters = "aibdsunmtkol") {
        return StartLevel<LetterAdaptation>(AdaptationType::LetterAdaptation, Text::Units(letters));
    }

    // Keeps the adaptation's own order, which the tests compare exactly.
    static std::vector<std::string> Learning(const LetterAdaptation& adaptation) {
        std::vector<std::string> letters;
        for (const auto* letter : adaptation.GetCurrentLearningItems())
            letters.push_back(letter->Letter());
        return letters;
    }
};

TEST_F(Letters, AChildWhoConfusesTwoLettersIsAskedThemFarMoreOften) {
    // Both directions are listed, one row for b taken as d and one for d taken as b.
    UseFiles({{"levels/confusions.txt", "b,d,0.9\nd,b,0.9\n"}});
    SetAdaptationParam(LetterAdaptationParams::distractorProbabilityFile, "levels/confusions.txt");
    // Plays up to 20 * 20 = 400 trials with a new player. Repeats are not counted: a miss brings
    // the same letter back, which would raise the confused child's count without any change in how
    // letters are chosen.
    const auto timesAsked = [&](const SimulatedChild& child) {
        NewPlayer();
        int count = 0;
        for (int level = 0; level < 20; level++) {
            for (const TrialPtr& trial : child.Play(*Start(), 20))
                count += trial->tryCount == 0 && Text::Contains("bd", trial->firstTarget()->name);
        }
        return count;
    };
    // The first try goes wrong; the repeat, with the answer just seen, does not.
    const auto confusing = SimulatedChild::Confusing("b", "d");
    const SimulatedChild confused(
        [&](const Trial& trial) { return trial.tryCount == 0 ? confusing(trial) : trial.firstTarget(); });

    // The factor of 2 leaves room for chance, since both counts come from random draws.
    EXPECT_GT(timesAsked(confused), 2 * timesAsked(ableChild));
}

TEST_F(Letters, AChildWithoutMistakesYetGetsTheLevelsLettersAsDistractorsNotTheConfusionFiles) {
    // Every letter of the level is most often taken for "q"; a child who has made no mistakes yet is not shown it
    // first.
    std::string confusions;
    for (const std::string& letter : Text::Units("aibdsunmtkol"))
        confusions += letter + ",q,0.9\n";
    UseFiles({{"levels/confusions.txt", confusions}});
    SetAdaptationParam(LetterAdaptationParams::distractorProbabilityFile, "levels/confusions.txt");
    int withQ = 0;
    // By chance "q" would turn up for about 24 / 12 = 2 children, and the test allows up to 7.
    // Distractors taken from the file would bring it nearly every time.
    constexpr int CHILDREN = 24;
    for (int child = 0; child < CHILDREN; ++child) {
        NewPlayer();
        // A new letter comes alone, and then with one distractor.
        const auto trials = ableChild.Play(*Start(), 2);
        // One letter and one distractor, so a child adds at most 1 to the count.
        ASSERT_EQ(trials[1]->items.size(), 2u);
        withQ += std::ranges::count(Texts(trials[1]->items), "q");
    }
    // Drawn from the twelve other letters of the pool, "q" comes about once in twelve.
    EXPECT_LT(withQ, CHILDREN / 3);
}

TEST_F(Letters, ANewLetterOfTheChildsNameIsShownAloneAndThenInCompany) {
    NewPlayer("Ukko");
    const auto adaptation = Start();
    // "Ukko" gives u and k: the capital is matched to the level's small letter, the second k adds
    // nothing, and o has to wait because a new child starts with two letters.
    EXPECT_THAT(Learning(*adaptation), ElementsAre("u", "k"));

    const auto trials = ableChild.Play(*adaptation, 2);
    const std::string letter = trials[0]->firstTarget()->name;
    EXPECT_THAT(Texts(trials[0]->items), ElementsAre(letter));
    EXPECT_EQ(trials[1]->firstTarget()->name, letter);
    EXPECT_EQ(trials[1]->items.size(), 2u);
    // The two right answers together are worth 1.5556 and not 2.
    EXPECT_NEAR(KnowledgeOf(letter), 1 + 0.5556, 1e-3);
}

TEST_F(Letters, AMissedTrialReturnsUntilSolvedAndTheRepeatsTeachNothing) {
    // The letters hold 4 between them. After two misses and a late success the sum is 2, so the
    // first miss cost 2 and the repeats changed nothing.
    Know({"a", "b"}, 2);
    const auto adaptation = Start("ab");
    const auto missed = lostChild.Play(*adaptation, 2);
    const TrialPtr solved = ableChild.PlayTrial(*adaptation);

    EXPECT_THAT(Targets(missed), Each(solved->firstTarget()->name));
    // Tries count from 0, so this is the third showing of the trial.
    EXPECT_EQ(solved->tryCount, 2);
    EXPECT_EQ(KnowledgeOf("a") + KnowledgeOf("b"), 2);
    // The late solution does not count as a correct answer either.
    EXPECT_EQ(adaptation->GetCorrectPercent(4), 0);
}

TEST_F(Letters, RecentMistakesKeepALetterFromCountingAsKnown) {
    Know({"a", "b", "d"});
    const auto isKnown = [&](int correct, const std::string& wrongAnswers) {
        // A new record for each case keeps the mistakes of one case out of the next. It must be
        // set before Start, which judges the letters by it.
        auto knowledge = std::make_shared<stats::PlayerKnowledge>();
        knowledge->letterPerf["a"].correctCount = correct;
        for (const std::string& answer : Text::Units(wrongAnswers))
            knowledge->letterPerf["a"].AddInCorrect(answer);
        PlayerKnowledge::Learner().SetCurrentPlayerKnowledge(knowledge);
        return Start("abd")->getPercentKnown() == 1;
    };
    // Against three mixed mistakes, 7 right answers are too few and 8 are enough.
    EXPECT_FALSE(isKnown(7, "bbd"));
    EXPECT_TRUE(isKnown(8, "bbd"));
    // Three mix-ups with the same level letter outweigh even 40 right answers, while mix-ups with
    // x, which the level does not have, do not.
    EXPECT_FALSE(isKnown(40, "bbb"));
    EXPECT_TRUE(isKnown(40, "xxx"));
}

TEST_F(Letters, AnAlertedPairIsTrainedFirstAndAgainstEachOther) {
    const auto alert = std::make_shared<LetterMistakesAlert>();
    alert->Mistakes = {{"n", "m", 0.4f}};
    PlayerKnowledge::Learner().Alerts()->SetAlert("letterMistakes", alert);
    Know({"n", "m"}, 1);

    // The alerted pair comes ahead of a and i, although those stand first in the level.
    EXPECT_THAT(Learning(*Start()), ElementsAre("n", "m", "a", "i"));
    for (int level = 0; level < 30; level++) {
        const TrialPtr trial = Start()->GetNextTrial();
        // Equality allows a trial with both letters or with neither, but not one of the pair
        // alone.
        EXPECT_EQ(trial->Contains("n"), trial->Contains("m"));
    }
}

TEST_F(Letters, SmallLettersFollowCapitalsAndTheChangeIsAnnounced) {
    PlayerKnowledge::Learner().progress()->SetSetting(ProgressID::letterCase, ItemCase::Automatic);
    // Eight capitals are known and T and K are the next in level order, so the level still works
    // on capitals.
    Know(Text::Units("AIBDSUNMaibdsu"));
    EXPECT_THAT(Learning(*Start()), ElementsAre("T", "K"));

    // Now small u is unknown while its capital is known. The level turns to u and to n, whose
    // capital is known too.
    Know({"u"}, 0);
    const auto adaptation = Start();
    EXPECT_THAT(Learning(*adaptation), ElementsAre("u", "n"));
    // The announcement belongs to the first level with small letters; the level started right
    // after it has none.
    EXPECT_EQ(adaptation->GetInstructionSound(), "sound/lowercase_instruction");
    EXPECT_EQ(Start()->GetInstructionSound(), "");
}

TEST_F(Letters, ALevelThatDragsOnIsHelpedToItsEnd) {
    Know(Text::Units("aibdsunmtkol"));
    const auto adaptation = Start();
    // Set after the start, so it replaces the level's own estimate. The eleventh trial (index 10)
    // still has five items, the twelfth drops to two.
    adaptation->predictedTrialCount = 10;
    const auto trials = ableChild.Play(*adaptation, 12);
    EXPECT_EQ(trials[10]->items.size(), 5u);
    EXPECT_EQ(trials[11]->items.size(), 2u);
    EXPECT_TRUE(adaptation->playedThrough);
}

TEST_F(Letters, TheRowOfLettersNeverSpellsABadWord) {
    // Of the six orders of a, b and c, four contain "ab" or "ba" (abc, cab, bac, cba). Only "acb"
    // and "bca" remain.
    UseFiles({{"texts/fi/BadWords.txt", "game_badwords=ab, ba, "}});
    Know({"a", "b", "c"});
    for (const TrialPtr& trial : ableChild.Play(*Start("abc"), 100))
        EXPECT_THAT(trial->getTexts(), testing::AnyOf("acb", "bca"));
}

TEST_F(Letters, TheEndOfALevelDatesNewLettersAndTellsTheTeacherWhatIsNext) {
    Know({"a"});
    // Just below the mark of 4, so one right answer makes "i" learned during this level. "a" was
    // known beforehand and gets no date.
    Know({"i"}, 3.9f);
    const auto adaptation = Start("ai");
    ableChild.PlayTrial(*adaptation);
    adaptation->EndAdaptation(nullptr, LevelResult::Passed);
    // Both letters of this level are known by now, so the overview names b and d, which lie
    // outside the level.
    Start()->EndAdaptation(nullptr, LevelResult::Quit);

    Player& player = PlayerKnowledge::Learner();
    EXPECT_GT(PlayerKnowledge::GetLearnedDate(player, "i"), DateTime::UNIX_EPOCH);
    EXPECT_EQ(PlayerKnowledge::GetLearnedDate(player, "a").ticks, 0);
    EXPECT_EQ(player.progressOverview()->GetString("currLetters"), "b, d");
}

TEST_F(Letters, TheEndOfALevelCallsLearnedOnlyWhatTheRecordsHoldKnownAndListsTheRestAsBeingLearned) {
    // A child who misses a letter each time it has just passed the mark: a wrong answer lowers the target, whose
    // own answers are the only ones that refresh what the level thinks of it.
    Know({"a", "i"}, 3.9f);
    // Looks up the stored knowledge at every answer, so it keeps swinging around 4: right below
    // the mark, wrong once it is reached.
    const SimulatedChild slipping([](const Trial& trial) {
        return KnowledgeOf(trial.firstTarget()->name) >= 4 ? SimulatedChild::AlwaysWrong(trial)
                                                           : SimulatedChild::AlwaysRight(trial);
    });
    // Different lengths end the level at different points of that swing, just after a gain or just
    // after a loss.
    for (int length = 2; length <= 9; ++length) {
        SCOPED_TRACE(length);
        // Puts both letters back below the mark, since the previous round changed them.
        Know({"a", "i"}, 3.9f);
        const auto adaptation = Start("ai");
        slipping.Play(*adaptation, length);
        adaptation->EndAdaptation(nullptr, LevelResult::Passed);
        const std::string learning = PlayerKnowledge::Learner().progressOverview()->GetString("currLetters");
        for (const std::string letter : {"a", "i"}) {
            const bool learned = std::ranges::count(adaptation->learnedLetters, letter) > 0;
            if (learned) EXPECT_GE(KnowledgeOf(letter), 4) << letter << " told as learned";
            EXPECT_FALSE(learned && Text::Contains(learning, letter)) << letter << " learned and still being learned";
        }
    }
}

}
