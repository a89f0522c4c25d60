#pragma once

#include "content/LevelSettings.h"
#include "content/params/AdaptationParams.h"
#include "content/params/ModuleParams.h"

namespace WendraGame {

/// The vocabulary in which the edition adjustments write into a settings tree.
struct Recipe {
    /// Later steps overwrite earlier ones, and what no step names is left as it was.
    using Steps = void (*)(Recipe&);

    void Module(ParamKey key, ParamValue value) { module.AddModuleParam(key, std::move(value)); }
    void Adaptation(ParamKey key, ParamValue value) { adaptation.AddAdaptationParam(key, std::move(value)); }
    void Feedback(TrialWrongFeedback wrong, TrialCorrectFeedback correct);
    void Pass(LevelPassType type, int parameter);
    void Reward(RewardType type, std::string parameter);
    void FailedReward(RewardType type, std::string parameter);
    /// A test must be done in one sitting: a short pause aborts it, and pausing does not cancel a trial.
    void LimitPauses();

    LevelSettings& level;
    LevelSettings::ModuleSettings& module = level.moduleSettings;
    LevelSettings::AdaptationSettings& adaptation = level.adaptationSettings;
    LevelSettings::RewardSettings& reward = level.rewardSettings;
    LevelSettings::PassSettings& pass = level.passSettings;
    LevelSettings::AnalysisSettings& analysis = level.analysisSettings;
    LevelSettings::TrialSettings& trial = level.trialSettings;
    LevelSettings::ItemSettings& item = level.itemSettings;
};

}
