#pragma once

#include "content/params/PictureMatchingGameParams.h"
#include "engine/tween/Tween.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

class Label;
class RectTransform;
class UITrialObject;

/// The child hears a word and taps its card. The cards show pictures, words or both; in the fading kind the pictures
/// go after a moment, so that the words have to be read.
class PictureMatchingGame : public BaseTrialGame {
public:
    using ModuleParams = PictureMatchingGameParams;

    static constexpr float IMAGE_FADE_DURATION = 1;

    static void Describe(Description<PictureMatchingGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void ItemClicked(Ref<UITrialObject> card);

private:
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void PrepareCard(Ref<UITrialObject> card);
    static void RaiseToReadable(const std::vector<Ref<Label>>& words);
    void FadeImagesDelayed(float delay);
    void StopImageFadeTweens();

    /// Holds the cards, and carries a grid layout and a PictureMatchingContents.
    Ref<RectTransform> contentGrid;
    /// Hidden until the first trial.
    Ref<SceneObject> levelCanvas;
    float imageFadeDelay = 3;

    MatchingItemType itemType = MatchingItemType::TextAndImage;
    std::vector<Ref<UITrialObject>> itemsToFade;
    std::vector<Tween> imageFadeTweens;
};

}
