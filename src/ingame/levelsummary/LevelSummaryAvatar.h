#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/input/PointerEvent.h"
#include "ingame/levelsummary/CountingSummary.h"

namespace WendraGame {

class AudioSource;
class Button;
class Image;
class Label;
class ParticleSystem;
class RawImage;
class RenderSummaryAvatar;
class TreasureHeap;
struct Sprite;

/// The summary in which stars light up, the avatar reacts to them and a gem drops for each coin. A tap skips the
/// counting, and a summary that nobody closes closes itself.
class LevelSummaryAvatar : public CountingSummary, public ClickHandler {
public:
    static void Describe(Description<LevelSummaryAvatar>& d);

    Routine ShowSummaryRoutine(std::shared_ptr<GameLevel> level,
                               std::shared_ptr<LevelResultStats> resultStats) override;
    /// Before the last phase it only skips to it.
    void ClosePressed() override;
    void OnPointerClick(PointerEvent& event) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnInPosition() override;
    void OnFeedback() override;

    void ShowTestFeedback();
    Routine HandleStarsAnim();
    int LitStarCount() const;
    void ShowStar(int index, bool lit);
    void PulseStar(int index, float growSeconds, float shrinkSeconds);
    void PlayThreeStarEffect();
    void SkipUIAnimations();

    /// From left to right. In the template the first has the lit sprite and the last the unlit one.
    std::vector<Ref<Image>> starImages;
    std::vector<Ref<SceneObject>> starGlow;
    Ref<AudioSource> starAudioSource;
    Ref<ParticleSystem> starBurstEffect;
    AudioClipPtr threeStarEffect;
    Ref<RenderSummaryAvatar> avatarTemplate;
    Ref<RawImage> avatarView;
    Ref<Label> percentageText;
    Ref<TreasureHeap> gemHeap;
    Ref<SceneObject> feedbackArea;
    Ref<Label> feedbackText;
    Ref<Button> endButton;

    std::shared_ptr<GameLevel> currentLevel;
    std::shared_ptr<LevelResultStats> levelResultStats;
    LevelStars levelStars;
    Ref<RenderSummaryAvatar> stage;
    std::shared_ptr<Sprite> starSprite;
    std::shared_ptr<Sprite> starSpriteUnlit;
    RoutineHandle starsRoutine;
    bool threeStarEffectPlayed = false;
    /// Seconds in the last phase.
    float endTime = 0;
};

}
