#pragma once

#include "core/sound/BaseSoundEngine.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Color.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {
class Animator;
class LightmapManager;
}

namespace WendraGame::pirategame {

class Cannon;
class CannonFiringRope;
class HotAirBalloon;
class PirateGameItemFactory;

/// The child stands by a cannon and holds its firing rope. Above the clouds float the pirates' hot-air balloons, each
/// with an answer on it, and the captain in a balloon of his own. A right pick fires the cannon and bursts the
/// balloon; a wrong one misfires, the pirate laughs and shoots a flaming arrow back, which misses. At the end the
/// cannon shoots the captain down if the child had more right than wrong, and else a pirate's arrow lights a powder
/// barrel and the cannon falls apart.
///
/// The opening waits for the level's background scene, which the scene must list; the sea and sky of that scene are
/// hung behind this one's, at the far end of the camera's view.
class PirateGame : public BaseTrialGame {
public:
    static constexpr AnimationId AVATAR_LOSE_TRIGGER_ID{"Lose"};
    static constexpr AnimationId AVATAR_FACE_TARGETS_FLAG_ID{"Face Targets"};
    static constexpr AnimationId AVATAR_WINNING_STATE_ID{"Base Layer.Winning"};
    static constexpr AnimationId AVATAR_LOSING_STATE_ID{"Base Layer.Losing"};

    static void Describe(Description<PirateGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// The answers' labels fade, and their balloons float on until the next trial's layout; the one that the cannon
    /// is shooting at is left to the shot.
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;

    Routine PlayIntro();
    void HandleBalloonClicked(Ref<HotAirBalloon> balloon, bool wasCorrect);
    Routine HandleTrialSelectionCinematics(Ref<HotAirBalloon> balloon, bool trialWasCorrect);
    Routine PlayWinningCinematics();
    Routine PlayLosingCinematics(Ref<HotAirBalloon> shootingBalloon);
    /// Ends once the animator has entered the state, played it and settled in another, or after 5 seconds.
    static Routine WaitForAnimatorStateChange(Ref<Animator> animator, AnimationId stateId);

    Ref<PirateGameItemFactory> Factory() const;
    Ref<Animator> AvatarAnimator() const;

    Ref<Cannon> cannon;
    Ref<CannonFiringRope> rope;
    Ref<Transform> avatar;
    Ref<HotAirBalloon> pirateCaptain;
    Ref<HotAirBalloon> lastSelectedTrialTarget;
    /// Follows the scene's lighting.
    Color ParticleTintColor = Color::WHITE;
    std::vector<AudioClipPtr> tauntSounds;
    std::vector<AudioClipPtr> disappointmentSounds;
    AudioClipPtr accordionSound;
    AudioClipPtr fuseBurningSound;
    bool proceedWithIntro = false;
    /// How far behind the camera's view the background scene hangs, in units.
    float backdropDistance = 400;
    /// The cannon, the child and the barrels, which stand at this share of the view's width from its left edge, on
    /// every screen.
    Ref<Transform> crew;
    float crewViewportX = 0.2f;
    /// How far the crew has moved from where the scene puts it.
    Vec3 crewShift{0};

private:
    void SetUpGame() override;
    void PrepareLevel() override;
    void StartGame() override;
    void TearDownGame() override;
    void OnLateUpdate() override;
    void BackgroundSceneLoaded() override { proceedWithIntro = true; }
    Routine PlayEndingAnimationRoutine() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void LightingChanged(Ref<LightmapManager> manager);
    void HangBackdrop();
    void PlaceCrew();
    /// The balloons' bows aim at the crew where it stands on this screen: the template's areas, moved with it.
    void AimAtCrew(const Ref<HotAirBalloon>& balloon) const;
    Routine MissBranch(Ref<HotAirBalloon> balloon, bool& levelAnimCleared);
    Routine HitBranch(Ref<HotAirBalloon> balloon);
    Routine WaitForHit(Ref<HotAirBalloon> balloon);
    Routine PlayRandom(const std::vector<AudioClipPtr>& clips, float otherwise);
    Ref<HotAirBalloon> BalloonThatShoots(Ref<HotAirBalloon> given, bool& replaced);

    /// The background scene's own roots, which follow the camera.
    std::vector<Ref<SceneObject>> backdrop;
    /// The balloon of the hit in progress.
    Ref<HotAirBalloon> balloonUnderFire;
    PlayingSound fuseSound;
};

/// Lets a trial's balloons settle before their answers show and the trial begins.
class PirateGameTrialBehaviour : public BaseTrialBehaviour {
public:
    static constexpr float LABEL_FADE_IN = 0.25f;

    Ref<PirateGame> Module();
    Routine ShowBalloons();

protected:
    Routine PlayTrialEndAnimationRoutine() override;

private:
    Ref<PirateGame> _module;
};

}
