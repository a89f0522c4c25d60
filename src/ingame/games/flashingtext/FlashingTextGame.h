#pragma once

#include "content/params/ModuleParams.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/timing/ReadingSpeedAjuster.h"

namespace WendraGame {

class Countdown;
class Label;
class RectTransform;
class UIItemFactory;

/// Fast reading: after a countdown a word, a sentence or a short passage shows on a card for a time worked out from its
/// length and the child's reading speed, then goes, and a question about it comes with its answers, as numbered rows
/// of a dialog or as pictures. A right answer at once raises the kept reading speed a little; anything else lowers it
/// twice as much.
class FlashingTextGame : public BaseTrialGame {
public:
    using ModuleParams = FlashingTextGameParams;
    using TrialType = FlashlightTrialType;

    static void Describe(Description<FlashingTextGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;

    /// Runs of characters that are not white space.
    static int GetWordCount(const std::string& text);

    /// Seconds between the end of the countdown and the text.
    static constexpr float TEXT_DELAY = 0.5f;

    /// Seconds the current trial's text stays.
    float textShowTime = 0;
    TrialType trialType = TrialType::Dialog;

    // Set in the scene.
    Ref<Label> trialText;
    Ref<SceneObject> trialPanel;
    Ref<Countdown> countdown;
    Ref<SceneObject> dialogContainer;
    Ref<Label> dialogueText;
    Ref<SceneObject> imageSelection;
    Ref<Label> imageText;
    Ref<UIItemFactory> dialogTrials;
    Ref<UIItemFactory> imageTrials;

private:
    void InitItemFactory() override;
    void SetUpGame() override;
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void UpdateTrialSpeed();
    void KeepPanelsClearOfTheFigure();
    void ShowText();
    void HideText();
    void HideAnswerPanels();

    std::unique_ptr<ReadingSpeedAjuster> speedAdjuster;
    /// Each panel's place and size as the scene lays it out, in its parent's units.
    struct PanelLayout {
        Ref<RectTransform> rect;
        Vec2 position;
        Vec2 size;
    };
    std::vector<PanelLayout> panelLayouts;
    int trialSerial = 0;
};

}
