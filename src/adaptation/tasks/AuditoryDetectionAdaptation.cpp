/*
 * Runs a fixed number of two-sound trials and adapts the stimulus level to the answers.
 * GetNextTrialInternal builds a trial at stimulusLevel, and GetTrialAdaptationParams then feeds
 * the answer to the estimator and stores its proposal in the same field. The next trial reads it
 * from there, so the answer has to be reported before that trial is made.
 */
#include "adaptation/tasks/AuditoryDetectionAdaptation.h"

#include "content/GameLevel.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <numeric>

namespace WendraGame {

namespace {

constexpr int HIGHEST_LEVEL = 100;
constexpr double CONFIDENCE = 0.95;

std::vector<double> StimulusValues() {
    // One more than the highest level, since 0 and 100 both count.
    std::vector<double> values(HIGHEST_LEVEL + 1);
    std::iota(values.begin(), values.end(), 0.0);
    return values;
}

std::string Decimal(double value) {
    return fmt::format("{:.15g}", value);
}

}

AuditoryDetectionAdaptation::AuditoryDetectionAdaptation()
    : adaptationModel(StimulusValues(), 1, 100, 100, 1, 100, 20, 0.5, 0.05) {}

std::string AuditoryDetectionAdaptation::StimulusSoundName(int level) {
    return fmt::format("wav{:03}", level);
}

void AuditoryDetectionAdaptation::SetupAdaptation() {
    maxTrials = levelSettings().adaptationSettings.trialCount;
    wavFileNameBody = ReadParam(AdaptationParams::sound, wavFileNameBody);
    useaxb = ReadParam(AdaptationParams::useaxb, useaxb);
    useTestSounds = ReadParam(AdaptationParams::useTestSounds, useTestSounds);
}

int AuditoryDetectionAdaptation::GetTrialsLeft(bool) const {
    return maxTrials - trialCounter;
}

TrialItemPtr AuditoryDetectionAdaptation::MakeSoundItem(const std::string& name, int level) const {
    auto item = std::make_shared<TrialItem>(name, "");
    if (useTestSounds) {
        // The game plays its own two clips in their place.
        item->presetSoundName = "";
        return item;
    }
    item->SetSoundFolder(wavFileNameBody);
    item->presetSoundName = StimulusSoundName(level);
    item->InitItemSound(true);
    return item;
}

TrialPtr AuditoryDetectionAdaptation::GetNextTrialInternal() {
    if (trialCounter >= maxTrials) return nullptr;
    // The opening levels replace whatever the estimator proposed, though it learns from those
    // answers too. Counters 2, 3 and 4 give 90, 75 and 50; from 5 on the proposal stands.
    if (trialCounter < 2)
        stimulusLevel = HIGHEST_LEVEL;
    else if (trialCounter < 5)
        stimulusLevel = OPENING_LEVELS[trialCounter - 2];

    TrialItemPtr model;
    if (useaxb) {
        model = std::make_shared<TrialItem>("model", "");
        model->itemType = ItemType::MODEL;
        model->canClick = true;
    }
    const TrialItemPtr target = MakeSoundItem("correct", stimulusLevel);
    target->SetTarget(true);
    // Level 0 is the sound "wav000", played against the target's level.
    const TrialItemPtr other = MakeSoundItem("wrong", 0);
    Log::Info("trial {} stimulus level {}, item0 has sound: {}", trialCounter, stimulusLevel,
              target->HasItemSound() ? "True" : "False");

    auto trial = std::make_shared<Trial>();
    const bool targetFirst = Random::Value() > 0.5f;
    trial->AddItem(targetFirst ? target : other);
    // Added between the two sounds, so the model stands in the middle whichever side the target is
    // on.
    if (model) trial->AddItem(model);
    trial->AddItem(targetFirst ? other : target);
    trialCounter++;
    return trial;
}

std::optional<LogEventParameters> AuditoryDetectionAdaptation::GetTrialAdaptationParams(TrialResult result) {
    if (activeTrial && activeTrial->practiceTrial) return std::nullopt;
    // The update needs the level that was just played, so it must come before stimulusLevel is
    // overwritten with the next one.
    adaptationModel.update(stimulusLevel, result == TrialResult::CorrectOnFirst ? 1 : 0);
    stimulusLevel = static_cast<int>(adaptationModel.getBestX());
    // When the estimator gives no interval, both ends are logged as 0.
    const auto interval = adaptationModel.confInterval(PsiModel::THRESHOLD, CONFIDENCE).value_or(std::array{0.0, 0.0});
    return LogEventParameters{{"threshold", Decimal(adaptationModel.mean(PsiModel::THRESHOLD))},
                              {"confidenceFrom", Decimal(interval[0])},
                              {"confidenceTo", Decimal(interval[1])}};
}

}
