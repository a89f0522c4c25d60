#pragma once

#include "engine/audio/AudioClip.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"

#include <utility>

namespace WendraGame {

class Camera;
class ShootingAvatar;
class ShootingTrialObject;

/// A fairground stall where the child's figure throws balls at target boards on planks. Each trial's boards stand
/// up from lying flat, and the instruction is spoken once the last one stands; the child taps a board, the figure
/// throws at it, and the board turns down again. A wrong board is missed when the level tells mistakes, a right one
/// is hit. Every turn and throw of a board is entered in a register while it runs, and the level waits until the
/// register is empty.
class ShootingRangeGame : public BaseTrialGame {
public:
    static constexpr const char* FADING_ANIMATION_NAME = "Fading";
    static constexpr const char* ROTATING_ANIMATION_NAME = "Rotating";
    static constexpr const char* THROWING_ANIMATION_NAME = "Trowing";

    static void Describe(Description<ShootingRangeGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;
    bool OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) override;
    void OnAvatarScaleFinished() override;

    void MarkAnimationPlaying(Ref<SceneObject> object, const std::string& animationName);
    void MarkAnimationStopping(Ref<SceneObject> object, const std::string& animationName);
    bool IsAnimationPlaying(const Ref<SceneObject>& object, const std::string& animationName) const;
    size_t RunningAnimationCount() const { return runningAnimations.size(); }
    /// The board's turn-down, with a throw at it first when it is the board just tapped.
    void FadeAndResetBoard(Ref<SceneObject> gameItem, float fadeTime, float waitTime);
    void FadeBoard(Ref<SceneObject> itemObject, float wait);
    void Throw(Ref<SceneObject> target, bool wasCorrect, DefaultDelegate animListener);
    void DisableDistractors(float delay);
    /// From the board's plate to its text, for the bursts of an answer.
    Vec3 TextOffset(const Ref<SceneObject>& gameItem) const;

    Ref<ShootingAvatar> shootingAvatar;
    AudioClipPtr correct;
    std::vector<Ref<SceneObject>> curtains;
    Ref<Camera> inactiveCamera;
    Vec3 initialAvatarPositionerValue{0};

private:
    void StartGame() override;
    void TearDownGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    Routine PlayEndingAnimationRoutine() override;
    void OnEnable() override;
    void OnDisable() override;

    Routine PlayStartingCinematics();
    void HandleInitialTrialRotationFinishing(Ref<ShootingTrialObject> trialObject);
    Routine HandleInitialTrialRotationFinishingRoutine(Ref<ShootingTrialObject> trialObject);
    Routine ThrowRoutine(Ref<SceneObject> target, bool wasCorrect, DefaultDelegate animListener);
    void HandleOnItemHit(Ref<SceneObject> itemObject, Ref<SceneObject> collidedObject);
    void HandleTrialRotationFinishingAfterFading(Ref<ShootingTrialObject> trialObject);
    void ClearAnimPlayingWhenIdle();

    /// The register: each board with an animation running, and the names of those animations, in order.
    std::vector<std::pair<Ref<SceneObject>, std::vector<std::string>>> runningAnimations;
    auto FindEntry(const Ref<SceneObject>& object) {
        return std::ranges::find(runningAnimations, object, &decltype(runningAnimations)::value_type::first);
    }
    auto FindEntry(const Ref<SceneObject>& object) const {
        return std::ranges::find(runningAnimations, object, &decltype(runningAnimations)::value_type::first);
    }
};

/// Lets a tap on a board throw at it: while one click is handled, the game knows which board it was.
class ShootingRangeItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<ShootingRangeItemBehaviour>& d);

    void ItemClicked(const BaseEvent& e) override;
    void MarkSelectedItem(Ref<BaseTrialObject> trialObject) override;
    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) override;

    Ref<BaseTrialObject> LastClickedTrialObject;

protected:
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;

private:
    Ref<ShootingRangeGame> Module() const { return baseModule.As<ShootingRangeGame>(); }
};

}
