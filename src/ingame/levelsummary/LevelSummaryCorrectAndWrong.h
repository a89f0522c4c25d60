#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Event.h"
#include "ingame/levelsummary/CountingSummary.h"

#include <array>

namespace WendraGame {

class Image;
class Label;
class TreasureHeap;

/// The summary that speaks one message chosen for the child, drops a coin heap while the right answers are counted, and
/// lights a progress potion or two for a good level. It cannot be skipped, and waits for its button.
class LevelSummaryCorrectAndWrong : public CountingSummary {
public:
    static void Describe(Description<LevelSummaryCorrectAndWrong>& d);

    Routine ShowSummaryRoutine(std::shared_ptr<GameLevel> level,
                               std::shared_ptr<LevelResultStats> resultStats) override;
    void ClosePressed() override;
    /// Says the message again, unless something is being said.
    void ReplaySound();

private:
    void OnUpdate() override;
    void OnInPosition() override { PlaySound(); }
    void OnFeedback() override;

    void ShowMessage();
    void PlaySound();
    void PreparePotions();
    void LightPotions();
    void ActivatePotion(Image& potion);
    void CountCoins();

    Ref<Label> passedText;
    Ref<Label> coinsText;
    Ref<SceneObject> coinsHolder;
    Ref<TreasureHeap> coinHeap;
    AudioClipPtr fanfareSoundEnd;
    /// With the fanfare, for the scene's own celebration.
    Event<> onFanfare;
    Ref<SceneObject> endButton;
    Ref<SceneObject> ReplayButton;
    std::array<Ref<Image>, 2> potions;

    std::shared_ptr<GameLevel> currentLevel;
    std::optional<LevelFeedback> selectedFeedback;
    int maxCoins = 0;
    bool earnsPotions = false;
    size_t potionsLit = 0;
};

}
