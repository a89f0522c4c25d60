/*
 * Overrides the feedback of a level with one of several fixed combinations, for trying them out.
 * The chosen testLevel is looked up in a table, and the matching row is written into the level's
 * module settings as three parameters. The call therefore has to come before the game reads those
 * parameters.
 */
#include "ingame/level/FeedbackTestSettings.h"

#include "content/GameLevel.h"
#include "content/params/ModuleParams.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

struct TestFeedback {
    FeedbackTestLevel level;
    TrialWrongFeedback wrong;
    TrialCorrectFeedback correct;
    bool repeatSound;
};

using enum TrialWrongFeedback;
using enum TrialCorrectFeedback;

// Every test level but UseDefaultFeedback has a row here. A new value without one would be logged
// and then change nothing.
constexpr TestFeedback TEST_FEEDBACKS[] = {
    {FeedbackTestLevel::NoFeedback, EndNoFeedback, NoFeedback, false},
    {FeedbackTestLevel::ShowCorrectRepeat, EndShowCorrect, ShowCorrect, true},
    {FeedbackTestLevel::ForceCorrectRepeat, ForceCorrect, ShowCorrect, true},
    {FeedbackTestLevel::ShowCorrectNoRepeat, EndShowCorrect, ShowCorrect, false},
    {FeedbackTestLevel::ForceCorrectNoRepeat, ForceCorrect, ShowCorrect, false},
    {FeedbackTestLevel::AllCorrectRepeat, DisableAnswer, ShowCorrect, true},
    {FeedbackTestLevel::AllCorrectNoRepeat, DisableAnswer, ShowCorrect, false},
};

}

WENDRA_COMPONENT(FeedbackTestSettings);

void FeedbackTestSettings::Describe(Description<FeedbackTestSettings>& d) {
    d.Field("testLevel", &FeedbackTestSettings::testLevel);
}

void FeedbackTestSettings::ApplySettings(GameLevel& level) const {
    // The default leaves the level's own parameters untouched.
    if (testLevel == TestLevel::UseDefaultFeedback) return;
    Log::Info("<color=yellow>Using test feedback settings:{}</color>", testLevel);
    for (const TestFeedback& feedback : TEST_FEEDBACKS) {
        // ForceCorrectRepeat, for example, matches the third row and sets ForceCorrect,
        // ShowCorrect and a repeated sound.
        if (feedback.level != testLevel) continue;
        level.moduleSettings().AddModuleParam(BaseModuleParams::TrialWrongFeedback, feedback.wrong);
        level.moduleSettings().AddModuleParam(BaseModuleParams::TrialCorrectFeedback, feedback.correct);
        level.moduleSettings().AddModuleParam(BaseModuleParams::RepeatSoundAfterWrong, feedback.repeatSound);
    }
}

}
