#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace WendraGame {

class SpriteRenderer;
struct Sprite;

namespace balloongame {

/// The bird that flutters about, and dashes at the balloon that the child has picked.
class BirdScript : public Component {
public:
    using DashListener = std::function<void(Ref<SceneObject> balloon, Vec2 direction)>;

    static void Describe(Description<BirdScript>& d);

    void SetFlying(bool value);
    bool Flying() const { return flying; }
    /// It is drawn facing left.
    void SetFlipped(bool value);
    void ChirpOnce();
    void MoveTo(Vec2 position, float seconds, Ease ease = Ease::SineInOut);

    /// The listener is called on arrival. After a wrong answer the bird bounces off and is dazed for a while.
    void Dash(Ref<SceneObject> balloon, bool correct, DashListener listener, float delay);
    /// It calls the flock.
    Routine ChargeAhead();
    /// Its last flight, after which it hovers there.
    void EndDash(Vec2 position, float seconds);
    /// Dazed after bumping into a balloon; the game runs it when the bird reports a wrong answer.
    Routine WrongAnswerAnimation();
    /// A cinematic takes the bird over, or hands it back.
    void CinematicStateChange() { cinematicRunning = !cinematicRunning; }

    float dashTime = 1;
    float dazedAfterWrong = 1;
    std::vector<AudioClipPtr> chirps;
    Ref<SceneObject> exclamationMark;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void BeginLeg();
    Routine Chirp();
    Routine DashRoutine(Ref<SceneObject> balloon, bool correct, DashListener listener, float delay);
    Routine DashTo(Vec2 position);

    std::vector<std::shared_ptr<Sprite>> birdAnimation;
    std::shared_ptr<Sprite> birdDash;
    Ref<SpriteRenderer> spriteRenderer;
    /// Seconds a frame.
    float animationSpeed = 0.15f;
    float minTimeBeforeChirp = 1, maxTimeBeforeChirp = 3;
    float flyTimeInDirectionMin = 2, flyTimeInDirectionMax = 2;
    float flightBoundX = 1, flightBoundMinY = 0.7f, flightBoundMaxY = 0.9f;
    float dazedBounceDistance = 0.3f;

    Vec2 birdIdlePosition{0};
    float targetX = 0;
    float timeToFly = 0;
    bool flying = false;
    bool dashing = false;
    bool cinematicRunning = true;
    Tween movement;
};

}

}
