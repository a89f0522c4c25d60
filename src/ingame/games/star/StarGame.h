#pragma once

#include "engine/animation/AnimatorController.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"

namespace WendraGame {

class Animator;
class EyeFollower;

namespace stargame {

class Sputnik;
class StarPattern;

/// The child at the telescope: looks through it while a new star flies into the sky.
class StarGameAvatar : public Component {
public:
    static inline const AnimationId AVATAR_LOOK_ANIMATION_ID{"LookThroughTelescope"};
    static constexpr std::string_view AVATAR_IDLE_STATE_NAME = "Idle";

    static void Describe(Description<StarGameAvatar>& d);

    void LookThroughTelescope() { StartRoutine(LookThroughTelescopeRoutine()); }
    /// Ends once the look is over and the figure stands idle again.
    Routine LookThroughTelescopeRoutine();

    Ref<Animator> avatarAnimator;
    Ref<EyeFollower> avatarEyes;
    /// The eyepiece, which the eyes look at while the figure peers through it.
    Ref<Transform> telescopeEnd;

protected:
    void OnStart() override;
};

/// A night sky with the child at a telescope. The answers stand in a row; every trial answered right at the first
/// try sends a shooting star into the constellation, and a full constellation lights its lines, bursts and gives way
/// to another. The constellation and its stars are kept in the player's progress, so the sky grows from level to
/// level. Once a level a little satellite crosses the sky and bursts when it is tapped.
class StarGame : public BaseTrialGame {
public:
    static void Describe(Description<StarGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// For developers: fills the constellation one star every half second, without the figure.
    Routine CheatStarPattern();

    Ref<Sputnik> sputnik;
    Ref<StarGameAvatar> avatar;
    Ref<StarPattern> starPattern;

private:
    void SetUpGame() override;
    void StartGame() override;
    void TearDownGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    Routine PlayEndingAnimationRoutine() override;

    void ShootNextStar();
    void HandleAnimationFinished();
    void StoreProgress();
};

/// The star game's answers go back to the pool where they stand, and they count as animating while they wait to be
/// tapped again after a wrong answer.
class StarGameItemBehaviour : public BaseItemBehaviour {
public:
    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime = ITEM_FADE_TIME, float delay = 0) override;

protected:
    Routine EnableItemsAfterDelay(float delay) override;
};

}

}
