/*
 * Checks the listening task in which one item carries a sound at a chosen level and the other is
 * silent. GetNextTrial sets up the trial, and GetTrialAdaptationParams feeds the answer to an
 * estimator, returns its figures for the log and sets the next level. The main test runs a second
 * estimator beside the adaptation's own and expects both to agree after every answer. Parameters
 * are set before Start, which begins the level.
 */
#include "../AdaptationTest.h"

#include "adaptation/tasks/AuditoryDetectionAdaptation.h"

namespace WendraGame {

class ListeningTasks : public AdaptationTest {
protected:
    using Detection = AuditoryDetectionAdaptationParams;

    std::shared_ptr<AuditoryDetectionAdaptation> Start(int trials, int practice = 0) {
        settings.adaptationSettings.trialCount = trials;
        settings.adaptationSettings.practiceTrialsInBeginning = practice;
        SetAdaptationParam(Detection::sound, std::string("sound/auditorydetection"));
        return StartLevel<AuditoryDetectionAdaptation>(AdaptationType::AuditoryDetection);
    }

    static TrialItemPtr Target(const Trial& trial) {
        // The trial must hold a target, since the result of the search is read straight away.
        return *std::ranges::find_if(trial.items, [](const TrialItemPtr& item) { return item->IsTarget(); });
    }

    static PsiModel FreshEstimator() {
        std::vector<double> levels;
        for (int level = 0; level <= 100; ++level)
            levels.push_back(level);
        // These arguments and the levels 0 to 100 have to match the adaptation's own estimator,
        // because the test compares the two means to 15 digits.
        return PsiModel(levels, 1, 100, 100, 1, 100, 20, 0.5, 0.05);
    }
};

TEST_F(ListeningTasks, AfterTheOpeningLevelsEachTrialPlaysAtTheLevelTheLastAnswerProposed) {
    const auto adaptation = Start(33);
    PsiModel reference = FreshEstimator();
    std::vector<int> levels;
    int targetFirst = 0;
    for (int trial = 0; trial < 33; ++trial) {
        ASSERT_TRUE(adaptation->GetNextTrial()) << trial;
        const Trial& shown = *adaptation->activeTrial;
        ASSERT_EQ(shown.items.size(), 2u);
        targetFirst += shown.items[0]->IsTarget() ? 1 : 0;
        // Read before GetTrialAdaptationParams, which overwrites stimulusLevel with the next
        // proposal. The answer has to be booked at the level that was played.
        const int level = adaptation->stimulusLevel;
        levels.push_back(level);
        EXPECT_EQ(*Target(shown)->presetSoundName, AuditoryDetectionAdaptation::StimulusSoundName(level));

        // Every third answer is wrong; a wrong one is fed to the estimator as a miss at the level played.
        const bool right = trial % 3 != 0;
        const auto logged =
            adaptation->GetTrialAdaptationParams(right ? TrialResult::CorrectOnFirst : TrialResult::Wrong);
        reference.update(level, right ? 1 : 0);
        ASSERT_TRUE(logged);
        ASSERT_EQ(logged->size(), 3u);
        EXPECT_EQ((*logged)[0].key, "threshold");
        EXPECT_EQ((*logged)[1].key, "confidenceFrom");
        EXPECT_EQ((*logged)[2].key, "confidenceTo");
        EXPECT_EQ((*logged)[0].value, fmt::format("{:.15g}", reference.mean(PsiModel::THRESHOLD)));
        EXPECT_LE(std::stod((*logged)[1].value), std::stod((*logged)[0].value));
        EXPECT_GE(std::stod((*logged)[2].value), std::stod((*logged)[0].value));
        EXPECT_EQ(adaptation->stimulusLevel, static_cast<int>(reference.getBestX()));
    }
    // The first five trials play fixed levels, whatever the estimator proposed after the answer
    // before.
    EXPECT_EQ(std::vector<int>(levels.begin(), levels.begin() + 5), (std::vector<int>{100, 100, 90, 75, 50}));
    EXPECT_FALSE(adaptation->GetNextTrial()) << "the 34th request";
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 0);
    // The target's side varies from trial to trial, so the check allows a wide range, 6 to 27 of
    // the 33, and rules out a target that stays on one side.
    EXPECT_GT(targetFirst, 5);
    EXPECT_LT(targetFirst, 28);
}

TEST_F(ListeningTasks, PracticeAnswersTeachNothingAndAShortLevelEndsAfterItsLastOpeningTrial) {
    const auto adaptation = Start(3, 2);
    const double uniform = FreshEstimator().mean(PsiModel::THRESHOLD);
    for (int practice = 0; practice < 2; ++practice) {
        ASSERT_TRUE(adaptation->GetNextTrial());
        EXPECT_EQ(adaptation->stimulusLevel, 100);
        // A practice answer yields no figures for the log and does not reach the estimator, which
        // is why the mean below can be compared for exact equality.
        EXPECT_FALSE(adaptation->GetTrialAdaptationParams(TrialResult::Wrong));
    }
    EXPECT_EQ(adaptation->Estimator().mean(PsiModel::THRESHOLD), uniform);
    ASSERT_TRUE(adaptation->GetNextTrial());
    // The practice trials use up the first two opening levels, both 100, and count towards the
    // three trials. The one real trial therefore plays the third level, 90, and the next request
    // gets nothing.
    EXPECT_EQ(adaptation->stimulusLevel, 90);
    EXPECT_TRUE(adaptation->GetTrialAdaptationParams(TrialResult::CorrectOnFirst));
    EXPECT_FALSE(adaptation->GetNextTrial());
}

TEST_F(ListeningTasks, StimulusNamesArePaddedTheOtherIsAlwaysSilenceAndTestSoundsLeaveBothWithoutSound) {
    for (const auto& [level, name] : {std::pair{7, "wav007"}, {50, "wav050"}, {100, "wav100"}, {0, "wav000"}})
        EXPECT_EQ(AuditoryDetectionAdaptation::StimulusSoundName(level), name);

    auto adaptation = Start(2);
    ASSERT_TRUE(adaptation->GetNextTrial());
    for (const TrialItemPtr& item : adaptation->activeTrial->items) {
        EXPECT_EQ(item->SoundFolder(), "sound/auditorydetection/");
        // The first opening level is 100, so the target is "wav100", while the other item has the
        // sound of level 0.
        EXPECT_EQ(*item->presetSoundName, item->IsTarget() ? "wav100" : "wav000");
        EXPECT_EQ(item->name, item->IsTarget() ? "correct" : "wrong");
    }

    // The parameter is changed between two levels, so the second Start shows its effect: no folder
    // and no item sound, though the level is still chosen and logged.
    SetAdaptationParam(Detection::useTestSounds, true);
    adaptation = Start(2);
    ASSERT_TRUE(adaptation->GetNextTrial());
    EXPECT_TRUE(adaptation->UseTestSounds());
    for (const TrialItemPtr& item : adaptation->activeTrial->items) {
        EXPECT_EQ(item->SoundFolder(), "");
        EXPECT_FALSE(item->HasItemSound());
    }
    EXPECT_GE(harness.CountLogged("stimulus level 100, item0 has sound: False"), 1);
}

TEST_F(ListeningTasks, WithAModelItemTheTrialHoldsThreeItemsTheModelInTheMiddle) {
    SetAdaptationParam(Detection::useaxb, true);
    const auto adaptation = Start(1);
    ASSERT_TRUE(adaptation->GetNextTrial());
    const TrialItems& items = adaptation->activeTrial->items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->name, "model");
    EXPECT_EQ(items[1]->itemType, ItemType::MODEL);
    // Exactly one of the outer items is the target; which one is left open.
    EXPECT_NE(items[0]->IsTarget(), items[2]->IsTarget());
}

}
