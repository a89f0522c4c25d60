#include "content/templates/Recipe.h"

#include "content/params/ParamsMappers.h"
#include "content/templates/LevelSettingsExtensions.h"
#include "engine/base/Exceptions.h"
#include "shell/LaunchConfig.h"

namespace WendraGame {

void Recipe::Base(IngameModule kind) {
    LevelSettingsExtensions::SetBaseSettings(level, kind);
}

void Recipe::Edition() {
    LevelSettingsExtensions::SetGameSettings(level, LaunchConfig::Instance().gameID);
}

void Recipe::Module(std::string_view name, ParamValue value) {
    const auto key = ParamKey::Find(ModuleParamsMapper::GetParams(module.gameModule), name);
    if (!key) throw ArgumentException(fmt::format("{} has no module parameter {}", module.gameModule, name));
    Module(*key, std::move(value));
}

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

void Recipe::LimitPauses() {
    pass.levelPauseTimeout = 10;
    pass.trialPauseTimeout = 0;
}

}
