#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/PsiModel.h"
#include "player/logs/LogEventParameter.h"

namespace WendraGame {

/// A listening test with two intervals: each trial holds two sounds, one carrying a faint stimulus at a level from 0
/// to 100, the other silence in the same noise, and the child picks the one that held it. The first five trials follow
/// a fixed opening, and from then on the estimator chooses the level whose answer tells most about the child's
/// threshold. The level's content is ignored, and nothing is kept from one level to the next.
///
/// The stimuli are the level's sound folder's "wav000" to "wav100", one for each level.
class AuditoryDetectionAdaptation : public AdaptationBase {
public:
    using AdaptationParams = AuditoryDetectionAdaptationParams;

    /// The levels of the third, fourth and fifth trial; the first two play at 100.
    static constexpr int OPENING_LEVELS[] = {90, 75, 50};

    AuditoryDetectionAdaptation();

    int GetTrialsLeft(bool includePracticeTrials) const override;
    void TrialFinished(TrialResult, int) override {}

    /// Called at each answer with the trial's result as it stands: the estimator learns from it and proposes the next
    /// level. Gives the threshold and its 95 % interval for the log, or nothing in a practice trial.
    std::optional<LogEventParameters> GetTrialAdaptationParams(TrialResult result);

    /// The level of the current trial, and after an answer the one proposed for the next.
    int stimulusLevel = 100;
    bool UseTestSounds() const { return useTestSounds; }
    const PsiModel& Estimator() const { return adaptationModel; }

    /// "wav" and the level in at least three digits: 7 gives "wav007".
    static std::string StimulusSoundName(int level);

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>&) override {}
    TrialPtr GetNextTrialInternal() override;

private:
    TrialItemPtr MakeSoundItem(const std::string& name, int level) const;

    PsiModel adaptationModel;
    int trialCounter = 0;
    int maxTrials = 0;
    std::string wavFileNameBody;
    bool useaxb = false;
    bool useTestSounds = false;
};

}
