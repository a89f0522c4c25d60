#include "ingame/timing/ReadingSpeedAjuster.h"

#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {
namespace {

constexpr float DEFAULT_SPEED_VALUE = 0.35f;
constexpr float GAIN = 0.025f;
constexpr float LOSS = 0.05f;
constexpr float MINIMUM_TRIAL_LENGTH = 0.5f;

struct Pace {
    float charactersPerMinute;
    float secondsPerWord;
};

constexpr Pace SLOWEST{200, 0.2f};
constexpr Pace FASTEST{1600, 0};

}

ReadingSpeedAjuster::ReadingSpeedAjuster()
    : scriptableCurve(Codec::LoadDataAsset<ScriptableCurve>("Curves/ReadingSpeedCurve")) {}

void ReadingSpeedAjuster::SetFixedValue(float value) {
    fixedValue = Math::Clamp(value, -1, 1);
}

float ReadingSpeedAjuster::GetRawSpeedValue() const {
    if (fixedValue >= 0) return fixedValue;
    return PlayerHandler::CurrentPlayer()->progress()->GetSetting(ProgressID::AdaptiveReadingSpeed,
                                                                  DEFAULT_SPEED_VALUE);
}

void ReadingSpeedAjuster::UpdateValue(TrialResult result) {
    if (fixedValue >= 0) return;
    const float speed = Math::Clamp01(GetRawSpeedValue() + (result == TrialResult::CorrectOnFirst ? GAIN : -LOSS));
    PlayerHandler::CurrentPlayer()->progress()->SetSetting(ProgressID::AdaptiveReadingSpeed, speed);
}

float ReadingSpeedAjuster::GetValue(const TrialObjects& trialItems) const {
    int characters = 0;
    int words = 0;
    for (const Ref<BaseTrialObject>& object : trialItems) {
        if (!object || !object->text) continue;
        const TextLayout& layout = object->text->GetLayout();
        characters += static_cast<int>(layout.characters.size());
        words += static_cast<int>(layout.words.size());
    }
    return GetValue(characters, words);
}

float ReadingSpeedAjuster::GetValue(int characterCount, int wordCount) const {
    const float skill = scriptableCurve->Evaluate(GetRawSpeedValue());
    const float pace = Math::Lerp(SLOWEST.charactersPerMinute, FASTEST.charactersPerMinute, skill);
    const float overhead = Math::Lerp(SLOWEST.secondsPerWord, FASTEST.secondsPerWord, skill);
    const float time = std::max(MINIMUM_TRIAL_LENGTH, 60 / pace * characterCount + overhead * wordCount);
    Log::Info("Curve val: {0}, CPM: {1} * {2}, word overhead: {3} * {4}, result time: {5}\nWords: {4}, characters: {2}",
              skill, pace, characterCount, overhead, wordCount, time);
    return time;
}

}
