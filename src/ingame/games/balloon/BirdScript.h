#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Transform.h"

namespace WendraGame {

class Interpolation;
class SpriteRenderer;
struct Sprite;

namespace balloongame {

/// The bird that flutters above the figure and dashes at the balloon that the child has picked: a right one pops when
/// it arrives, a wrong one throws it back dazed. The same bird plays its part in the opening and the endings, and
/// its copies make up the flock that pops the balloons left at the end.
///
/// Its pictures are drawn facing left; flipped, it is turned about the vertical axis and faces right.
class BirdScript : public Component {
public:
    using DashListener = std::function<void(Ref<SceneObject> balloon, Vec2 direction)>;

    static void Describe(Description<BirdScript>& d);

    bool Flying() const { return flying; }
    /// Switching it on shows the face and the first wing beat.
    void SetFlying(bool value);
    bool Dashing() const { return dashing; }
    bool Dazed() const { return wrongAnswerAnimationOn; }
    bool Flipped() const { return flipped; }
    /// While a cinematic leads, the bird neither turns to its target nor reels when dazed.
    bool CinematicRunning() const { return cinematicRunning; }
    void CinematicStateChange() { cinematicRunning = !cinematicRunning; }
    void SetCinematicState(bool value) { cinematicRunning = value; }
    void SetFlipped(bool value);
    /// Upright, facing the way that `flipped` says.
    void ResetRotation();
    /// Unless something else is heard.
    void ChirpOnce();
    Vec3 TargetPosition() const { return targetPosition; }
    /// The middle of its flight area, which the game keeps clear of the balloons. A bird in flight turns there at once.
    void SetHome(Vec3 home);
    Vec3 Home() const { return birdIdlePosition; }

    /// Stops flying and dashes at the balloon after the delay. The listener hears of the arrival unless the balloon is
    /// gone by then. After a right answer the bird flies on from there; after a wrong one it bounces back first.
    void Dash(Ref<SceneObject> balloon, bool correct, DashListener listener, float delay);
    Routine DashRoutine(Ref<SceneObject> balloon, bool correct, DashListener listener, float delay);
    /// The flight of a dash, to where the reader says after the delay; that point becomes the bird's home.
    Routine DashRoutine(std::function<Vec3()> position, float delay);
    /// Its spin, its flips and its stillness after it has bumped a wrong balloon. The game runs it beside the dash.
    Routine WrongAnswerAnimation();
    /// At the level's end: across the screen, and a call to the flock.
    Routine ChargeAhead();
    /// Over its head, for good.
    void ShowExclamationMark();
    /// Its last flight; it ends facing right when `facing` is 0 or more, and then hovers there.
    Routine EndDash(Vec3 position, float duration, int facing);

    /// At least five; the ending plays the fifth.
    std::vector<AudioClipPtr> chirps;
    float minTimeBeforeChirp = 1, maxTimeBeforeChirp = 3;
    /// Faces its target in every frame, even while dashing.
    bool constantFacingUpdate = false;
    /// Wing beats; the first is also its pose at rest and when dazed.
    std::vector<std::shared_ptr<Sprite>> birdAnimation;
    std::shared_ptr<Sprite> birdDash;
    /// Seconds a wing beat.
    float animationSpeed = 0.15f;
    float dashTime = 1;
    /// Degrees a second, while it reels.
    float birdRotationSpeed = 1;
    float dazedAfterWrong = 1;
    float flyTimeInDirectionMin = 2, flyTimeInDirectionMax = 2;
    /// The flight area, around and above the home point.
    float flightBoundMinY = 0.7f, flightBoundMaxY = 0.9f, flightBoundX = 1;
    /// Seconds between its flips in the second half of being dazed.
    float blinkRate = 0.4f;
    float dazedBounceDistance = 0.3f;
    Ref<SceneObject> exclamationMark;
    Ref<SceneObject> face;
    /// A dizzy twitter when it is thrown back, and the stars about its head for as long as it is dazed.
    AudioClipPtr dazedSound;
    Ref<SceneObject> dizzy;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void StartLeg();
    /// Dazed: it spins in the first half, and flips now and then in the second.
    void Reel(float dt);
    void BeatWings(float dt);
    Routine Chirping();
    void ShowFace(bool shown);
    Ref<SceneObject> SpriteObject() const;

    Vec3 birdIdlePosition{0};
    Vec3 targetPosition{0};
    float targetX = 0;
    float timeToFly = 0;
    bool flying = false;
    bool dashing = false;
    bool cinematicRunning = true;
    bool wrongAnswerAnimationOn = false;
    float dazedTimeLeft = 0, timeSinceLastTurn = 0;
    float timeToChangeFrame = 0.25f;
    int animationIndex = 0;
    bool flipped = false;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<Interpolation> interpolation;
};

}

}
