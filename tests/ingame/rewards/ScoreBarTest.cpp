/*
 * Checks how answers fill the score ring and how coins reach or leave their counter. The ring and
 * the collector are put into the scene's right layout and told of answers directly, without a
 * level, and the harness then runs until their motion is over. The last test needs no scene and
 * checks the coin formula alone.
 */
#include "RewardsFixture.h"
#include "ingame/scorebar/BaseScoreBar.h"
#include "ingame/scorebar/CoinBonus.h"
#include "ingame/scorebar/CoinCollector.h"
#include "ingame/scorebar/ScoreBarRadial.h"

namespace WendraGame {
namespace {

using enum TrialResult;
using enum ScoreMeterProgressType;

class ScoreBar : public RewardsFixture {
protected:
    // The ring is made for 4 answers, so one answer fills a quarter of it, the 0.25 in the cases
    // of the first test.
    Ref<ScoreBarRadial> Create(ScoreMeterProgressType rule) {
        return BaseScoreBar::Create(ScoreMeterType::RADIAL, 4, rule, harness.Find("rightlayout")).As<ScoreBarRadial>();
    }

    Ref<CoinCollector> CreateCollector() {
        return Instantiate("CoinCollector", harness.Find("rightlayout"))->GetComponent<CoinCollector>();
    }

    float FillOf(std::string_view name) const { return harness.Find(name)->GetComponent<Image>()->fillAmount; }
};

TEST_F(ScoreBar, FillsByItsRule) {
    struct Case {
        ScoreMeterProgressType rule;
        TrialResult result;
        bool multipleChoice;
        float green, red;
    };
    const Case cases[] = {{ONLY_CORRECT, CorrectOnFirst, false, 0.25f, 0},
                          {ONLY_CORRECT, Wrong, false, 0, 0},
                          {ONLY_CORRECT, Wrong, true, 0, 0.25f},
                          {CORRECT_AND_INCORRECT, Wrong, false, 0, 0.25f},
                          {CORRECT_AND_INCORRECT, Wrong, true, 0, 0.25f},
                          {ALL, Wrong, false, 0.25f, 0},
                          {ALL, Skipped, false, 0, 0}};
    for (const Case& c : cases) {
        const Ref<ScoreBarRadial> bar = Create(c.rule);
        // Two wrong clicks in the same trial: only the first changes its result from undetermined.
        // The fill expected is 0.25 and not 0.5, so the second must not count again.
        if (c.result == Wrong) {
            bar->WrongClick(Undetermined, Wrong, c.multipleChoice);
            bar->WrongClick(Wrong, Wrong, c.multipleChoice);
        }
        bar->EndTrial(c.result, c.multipleChoice, TrialCorrectFeedback::ShowCorrect, TrialWrongFeedback::ForceCorrect,
                      3);
        harness.Run(0.4);
        EXPECT_EQ(std::pair(FillOf("Green"), FillOf("Red")), std::pair(c.green, c.red)) << "case " << &c - cases;
    }
    // A new ring replaces the one before, so one is left after seven rounds.
    EXPECT_EQ(FindComponents<ScoreBarRadial>().size(), 1u);
}

TEST_F(ScoreBar, ACoinArrivesFromTheFarthestCornerAndOnlyThenShows) {
    Screen::SetResolution(1600, 720, false);
    const Ref<CoinCollector> collector = CreateCollector();
    const Ref<ScoreBarRadial> bar = Create(CORRECT_AND_INCORRECT);
    bar->SetCurrentValue(2);
    bar->SetCurrentWrongValue(1);
    collector->coinsPerAnswer = 3;
    // Ten clicks, at x from 0 to 36, worth 3 coins each, make the 30 expected below. The amount
    // stays at 0 while the coins are still on their way.
    for (int x = 0; x < 40; x += 4) {
        harness.MoveMouse({x, 719});
        collector->CorrectClick();
    }
    harness.Run(0.8);
    harness.SaveScreenshot("ScoreBarAndCoins");
    EXPECT_EQ(TextOf("Amount"), "0");
    harness.Run(1);
    EXPECT_EQ(TextOf("Amount"), "30");
    EXPECT_FALSE(Shows("GainedCoin"));
}

TEST_F(ScoreBar, HastyAnswersCannotLeaveADebt) {
    const Ref<CoinCollector> collector = CreateCollector();
    // A wrong answer with no coins collected: the balance stays at 0 and does not go negative.
    collector->WrongClick();
    harness.Run(3.2);
    EXPECT_EQ(collector->resultStats->rewardCoins, 0);
    EXPECT_FALSE(Shows("LostCoin"));
}

TEST(CoinScore, JumpsAtTheLimitAndStopsAtFifty) {
    // The index is the number of right answers. Reaching the limit of 3 lifts the score from 13 to
    // 33, and from 6 answers on it stays at 50.
    const int limitOfThree[] = {0, 6, 13, 33, 40, 46, 50, 50};
    for (int correct = 0; correct < 8; correct++)
        EXPECT_EQ(CoinBonus::GetCoinScore(correct, 3), limitOfThree[correct]);
    // A limit of zero gives no coins.
    EXPECT_EQ(CoinBonus::GetCoinScore(5, 0), 0);
}

}
}
