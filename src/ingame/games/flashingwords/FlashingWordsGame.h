#pragma once

#include "adaptation/tasks/FlashingWordsAdaptation.h"
#include "engine/audio/AudioClip.h"
#include "ingame/level/BaseTrialGame.h"

#include <map>

namespace WendraGame {

class Countdown;
class Label;
class RectTransform;
class Speedometer;
class UIItemFactory;
class UITrialObject;
struct Sprite;

/// Fast word recognition: a word is shown for a moment on a card, then covered by a row of dots, and the child taps
/// the category it belongs to. In the letter variant the letters light up one after another in their places instead.
/// How long the word stays, and which words, is the adaptation's; the word's time on screen is counted in presented
/// pictures, so that a glimpse of 35 ms is one. At the end two gauges compare this level's speed with the best before.
class FlashingWordsGame : public BaseTrialGame {
public:
    using ModuleParams = FlashingWordsGameParams;
    using TrialType = FlashingWordsTrialType;

    static void Describe(Description<FlashingWordsGame>& d);

    std::optional<TrialItems> GenerateTrial() override;

    /// A category button was tapped.
    void ItemClicked(Ref<UITrialObject> button);
    /// Taps on the answer area, with their place in a run of quick taps.
    void AnswerAreaClicked(int tapCount);
    void SetPanelVisibility(bool word, bool answers);

    /// Seconds from a trial's start to the mask and from the mask to the word, without a countdown.
    static constexpr float MASK_DELAY = 0.2f;
    static constexpr float WORD_DELAY = 0.5f;

    /// A presentation time as the speed on the gauges; 0 for no time.
    static float Speed(float seconds);
    /// The gauges' ends for two speeds: whole numbers around both.
    static std::pair<float, float> DynamicRange(float current, float previous);

    /// The frames that the last word was asked to stand and stood, and its real seconds on screen.
    int lastFramesAsked = 0;
    int lastFramesShown = 0;
    double lastSecondsShown = 0;

    // Set in the scene.
    Ref<SceneObject> wordPanel;
    Ref<Label> wordText;
    Ref<RectTransform> answerPanel;
    Ref<Countdown> countdown;
    /// Lit while the word is up.
    Ref<SceneObject> flashLight;
    std::shared_ptr<Sprite> correctSprite;
    std::shared_ptr<Sprite> wrongSprite;
    Ref<SceneObject> recordPanel;
    Ref<Speedometer> newRecordMeter;
    Ref<Speedometer> oldRecordMeter;
    Ref<SceneObject> newRecordBadge;
    AudioClipPtr newRecordSound;

private:
    void SetUpGame() override;
    void StartGame() override;
    void TearDownGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    std::string GetTrialInfoString() override;
    Routine PlayEndingAnimationRoutine() override;

    void MakeAnswerButton(const TrialItemPtr& item);
    std::shared_ptr<Sprite> CategorySprite(const std::string& icon);
    /// Runs `step` after `delay` unless the trial has moved on by then.
    void Schedule(float delay, std::function<void()> step);
    void ShowMaskedWord();
    void MaskWord();
    void ShowWord(float presentationTime);
    Routine AnimateLetters(std::string word, float time);
    void HideWord();
    Routine ShowRecordBadge();

    FlashingWordsAdaptation& Flash() const { return *flashAdaptation; }

    TrialType trialType = TrialType::FlashWords;
    bool dynamicSpeedMeterRange = true;
    float speedMeterRangeMin = 0;
    float speedMeterRangeMax = 5;
    std::shared_ptr<FlashingWordsAdaptation> flashAdaptation;
    Ref<UIItemFactory> itemFactory;
    std::map<std::string, std::shared_ptr<Sprite>> spriteMap;
    /// Counts the trials, so that a step scheduled for one trial does nothing in the next.
    int trialSerial = 0;
    int presentation = 0;
};

}
