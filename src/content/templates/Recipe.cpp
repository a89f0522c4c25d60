/*
 * Writes settings that belong together in one call, so that a type never keeps the parameter of
 * the type before it.
 */
#include "content/templates/Recipe.h"

namespace WendraGame {

void Recipe::Feedback(TrialWrongFeedback wrong, TrialCorrectFeedback correct) {
    Module(BaseModuleParams::TrialWrongFeedback, wrong);
    Module(BaseModuleParams::TrialCorrectFeedback, correct);
}

void Recipe::Pass(LevelPassType type, int parameter) {
    pass.levelPassType = type;
    pass.levelPassParameter = parameter;
}

void Recipe::Reward(RewardType type, std::string parameter) {
    reward.rewardType = type;
    reward.rewardParameter = std::move(parameter);
}

void Recipe::FailedReward(RewardType type, std::string parameter) {
    reward.failedRewardType = type;
    reward.failedRewardParameter = std::move(parameter);
}

// Runs as an ordinary step, so a later write to either timeout still wins.
void Recipe::LimitPauses() {
    pass.levelPauseTimeout = 10;
    pass.trialPauseTimeout = 0;
}

}
