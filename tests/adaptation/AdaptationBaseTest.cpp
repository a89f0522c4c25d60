/*
 * Checks what AdaptationBase does for any kind of level: how an answer changes what the child
 * knows, how much an answer counts, and which settings a level takes over. The fixture starts a
 * small level with the items a and b, and Start() makes a new adaptation each time, so that
 * changed settings and logs take effect. Knowledge itself lies with the learner, not the
 * adaptation, and adds up over the calls within a test.
 */
#include "AdaptationTest.h"
#include "content/GameLevels.h"
#include "player/Player.h"
#include "player/logs/MiniLogs.h"
#include "player/records/LetterKnowledge.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

class Adaptations : public AdaptationTest {
protected:
    std::shared_ptr<AdaptationBase> Start() { return StartLevel(AdaptationType::GroupedSetsAdaptation, {"a", "b"}); }

    // Offers a as the right answer among b, c and d at full reliability, so picking anything but a
    // counts as a mistake.
    void AnswerAmongFour(const std::string& selected) {
        Start()->RecordLetterKnowledge({selected, selected == "a", 1, {"a"}, {"b", "c", "d"}});
    }
};

TEST_F(Adaptations, AnAnswerIsWorthMoreTheHarderItIsToGuess) {
    struct Case {
        bool correct;
        float reliability;
        size_t targets, distractors;
        float change;
    };
    // More distractors make a right answer worth more and a mistake cheaper. Reliability is a
    // plain factor: a right answer among four is worth 1.0345, so half the reliability gives
    // 0.5172. A mistake among four costs 4, and 0.05 of that is 0.2. With 99 targets to one
    // distractor a right answer proves nothing.
    for (const Case& c : std::vector<Case>{{true, 1, 1, 1, 0.5556f},
                                           {true, 1, 1, 5, 1.4516f},
                                           {true, 0.5f, 1, 3, 0.5172f},
                                           {true, 1, 99, 1, 0},
                                           {false, 1, 1, 1, -6},
                                           {false, 0.05f, 1, 3, -0.2f},
                                           {false, 0, 1, 0, 0}})
        EXPECT_NEAR(AdaptationBase::CalculateKnowledgeChange(c.correct, c.reliability, c.targets, c.distractors),
                    c.change, 1e-4);
}

TEST_F(Adaptations, ARightAnswerAddsMoreToALetterThatWasNeverMissed) {
    AnswerAmongFour("a");
    EXPECT_NEAR(KnowledgeOf("a"), 1.0345, 1e-4);

    Analysis::LetterKnowledge::addItemKnowledge("a", "a", {"b"});
    AnswerAmongFour("a");
    // The history now holds right answers to a and no miss, so the second answer brings 2.0345,
    // exactly 1 more than the first.
    EXPECT_NEAR(KnowledgeOf("a"), 1.0345 + 2.0345, 1e-4);
}

TEST_F(Adaptations, AWrongAnswerCostsTheTargetAndThePickButStopsAtOneForKnownItems) {
    Know({"a", "b", "c"}, 7);
    AnswerAmongFour("b");
    // The target loses 4 and the wrongly picked item 2, while c, merely shown, keeps its 7.
    EXPECT_THAT((std::array{KnowledgeOf("a"), KnowledgeOf("b"), KnowledgeOf("c")}), ElementsAre(3, 5, 7));

    AnswerAmongFour("b");
    // 3 - 4 would fall below zero, but an item that stood above 1 stops at 1. From there the next
    // mistake takes it to 0.
    EXPECT_EQ(KnowledgeOf("a"), 1);
    AnswerAmongFour("b");
    EXPECT_EQ(KnowledgeOf("a"), 0);
}

TEST_F(Adaptations, AnAnswerThatTheGuideShowedTheWayToCountsForLittle) {
    Know({"a", "b", "c"}, 7);
    Start()->RecordLetterKnowledge(
        {.selectedItem = "b", .correctAnswersVisible = {"a"}, .wrongAnswersVisible = {"b", "c", "d"}, .hinted = true});
    // The usual losses of 4 and 2 shrink to a twentieth, 0.2 and 0.1.
    EXPECT_NEAR(KnowledgeOf("a"), 6.8, 1e-4);
    EXPECT_NEAR(KnowledgeOf("b"), 6.9, 1e-4);
}

TEST_F(Adaptations, UnusualAnswerTimesCountForLessOnceTheChildsSpeedInThatGameIsKnown) {
    auto levels = std::make_unique<GameLevels>();
    levels->Load("#Main:One\ntemplate: ClassicGame\ncontent: a\n", "test");
    GameLevels::SetInstance(std::move(levels));
    const auto level = GameLevels::Instance().GetLevelList().at(0);
    settings.moduleSettings.gameModule = level->moduleSettings().gameModule;
    // Saves one log of equal trials, each answered correctly after 2 s, under the level's name so
    // that it counts towards that level's game.
    const auto logAnswers = [&](int64_t date, size_t count) {
        const ProtoMiniLogTrial trial{.answerWasCorrect = true, .trialSelectableTime = 2};
        const ProtoMiniLog log{level->FullName(), date, std::vector(count, trial)};
        PlayerKnowledge::Learner().MiniLogs()->SaveMiniLog(std::make_shared<ProtoMiniLog>(log));
    };

    logAnswers(1'700'000'000'000, 49);
    // 49 answers are too few to judge the child's speed, so 5 s still counts in full.
    EXPECT_EQ(Start()->AdjustReliability(1, 5), 1);
    logAnswers(1'700'000'100'000, 10);
    // 59 answers are logged by now, of which 51 go into the estimate.
    EXPECT_EQ(Start()->GuessAnswerSpeed().resultCount, 51);
    // 5 s is far from the usual 2 s and cuts the reliability to a third, while 2.5 s is near
    // enough to leave it whole.
    EXPECT_FLOAT_EQ(Start()->AdjustReliability(1, 5), 1.0f / 3);
    EXPECT_EQ(Start()->AdjustReliability(1, 2.5f), 1);
    // No answers are logged for this game, so its speed is unknown and nothing is reduced.
    settings.moduleSettings.gameModule = IngameModule::TrainGame;
    EXPECT_EQ(Start()->AdjustReliability(1, 5), 1);
}

TEST_F(Adaptations, TheLevelDecidesPracticeFontCaseAndRewardOrLeavesThemToTheEdition) {
    GameSettings::rewardSettings.defaultReward = RewardType::Coins;
    PlayerKnowledge::Learner().progress()->SetSetting(ProgressID::itemCase, ItemCase::UpperCase);
    settings.adaptationSettings.practiceTrialsInBeginning = 1;
    settings.itemSettings.font = "Italic";
    const auto adaptation = Start();
    const auto trials = ableChild.Play(*adaptation);

    EXPECT_TRUE(trials.at(0)->practiceTrial);
    EXPECT_FALSE(trials.at(1)->practiceTrial);
    EXPECT_EQ(trials[1]->overrideFont, "Italic");
    // The level names no reward, so the default from the game settings applies.
    EXPECT_EQ(adaptation->FailedLevelRewardType(), RewardType::Coins);
    EXPECT_EQ(adaptation->GetItemCase(), ItemCase::UpperCase);
    // While the level allows a change, the learner's own choice of upper case wins. Once it does
    // not, the items keep the case they are written in.
    settings.itemSettings.allowChangeItemCase = false;
    EXPECT_EQ(Start()->GetItemCase(), ItemCase::CaseSensitive);
}

TEST_F(Adaptations, ALevelWithoutAKnownAdaptationDoesNotStart) {
    using testing::ThrowsMessage;
    // Missing settings give null without an exception; an undefined type or a number outside the
    // enumeration throws.
    EXPECT_EQ(AdaptationBase::CreateAdaptationInstance(nullptr), nullptr);
    EXPECT_THAT([&] { StartLevel(AdaptationType::UNDEFINED); },
                ThrowsMessage<Exception>("Cannot instantiate UNDEFINED adaptation"));
    EXPECT_THAT([&] { StartLevel(AdaptationType{33}); }, ThrowsMessage<Exception>("Unknown adaptation 33"));
}

}
