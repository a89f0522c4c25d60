#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class AudioClip;
class BaseTrialObject;
class Camera;
class SpriteRenderer;
struct Sprite;

namespace flowgame {

class Worm;

/// One part of the worm's body: the head, or a tail part that follows the part before it. Its fins grow with the
/// worm's progress and glow in a wave that runs down the tail.
class WormPart : public Component {
public:
    static void Describe(Description<WormPart>& d);

    void UpdatePart(float dt, WormPart& rootPart, int index, int numParts);
    void UpdatePosition(float dt);
    /// Turns the fins about z towards the direction, by at most `turnSpeed` degrees.
    void TurnTowards(Vec3 direction, float turnSpeed);
    bool ShowFins() const;
    void SetShowFins(bool value);
    /// Half the width of the body's picture.
    float Radius() const;

    Ref<Worm> worm;
    int myProgress = -1;
    /// 0 for the first tail part; the head has -1.
    int PartId = -1;
    float scaleTimer = 0;
    float followingSpeed = 75;
    float turnSpeed = 360;
    Ref<WormPart> Target;
    float finScale = 1;
    float baseScale = 1;
    float finsGrowth = 0;
    float glowCounter = 0;
    Ref<SceneObject> fins;
    std::vector<std::shared_ptr<Sprite>> finSprites;
    std::vector<std::shared_ptr<Sprite>> tailSprites;
    Ref<SpriteRenderer> finsRenderer;
    Ref<Transform> finsTrans;
    Ref<SpriteRenderer> wormPartRenderer;

protected:
    void OnCreate() override;
};

/// The flow game's glowing worm. It follows the pointer with a springy wobble; told to eat an item it dashes there,
/// swallows it with a happy or a sad face, and digests it while a lump runs down its body. It grows a tail part at
/// each step of the player's long-term progress, up to ten.
class Worm : public Component {
public:
    WENDRA_NESTED_ENUM(WormState, int32_t, IDLE, EATING, EATEN);
    /// After the state has changed: the worm, the old state and the new one.
    using WormStateChangeHandler = Event<Ref<Worm>, WormState, WormState>;

    static constexpr int MAX_WORM_LENGTH = 10;
    static constexpr int WORM_GROWTH_RATE = 3;
    static constexpr float DEFAULT_WOBBLE = 0.2f;
    static constexpr float DEFAULT_TRACKING_SPEED = 1.25f;
    static constexpr float DEFAULT_EATING_SPEED = 1.3f;
    static constexpr float FOOD_DIGEST_TIME = 0.15f;

    static void Describe(Description<Worm>& d);

    WormState State() const { return state; }
    void SetState(WormState value);
    void EatItem(Ref<BaseTrialObject> target, bool correct, int deltaProgress);
    Ref<BaseTrialObject> EatingTarget() const { return eatingTarget; }
    /// None returns the worm to following the pointer.
    void SetEatingTarget(Ref<BaseTrialObject> value);
    Ref<SceneObject> Target() const { return target; }
    void SetTarget(Ref<SceneObject> value) { target = value; }
    /// Logical x and y, and world z.
    Vec3 TargetLogicalPosition() const;
    void SetTargetLogicalPosition(Vec3 value);
    int Progress() const { return progress; }
    void SetProgress(int value);
    /// round(log base 1.75 of (progress / 3 + 1)), the division an integer one.
    int Level() const;
    void UpdateProgress();
    bool Paused() const { return paused; }
    void SetPaused(bool value) { paused = value; }
    int TailLength() const { return static_cast<int>(wormParts.size()) - 1; }
    const std::vector<Ref<WormPart>>& Parts() const { return wormParts; }
    Vec3 HeadDirection() const;
    void SetHeadDirection(Vec3 direction);

    std::shared_ptr<AudioClip> eatingSound;
    std::shared_ptr<AudioClip> failingSound;
    float foodDigestLength = 0;
    float foodDigestTimer = 0;
    int nextProgressIncrement = 1;
    bool nextProgressCorrectAnim = true;
    float timerX = 0;
    float timerY = 0;
    float speedX = 0;
    float speedY = 0;
    float targetWobble = DEFAULT_WOBBLE;
    float trackingSpeed = DEFAULT_TRACKING_SPEED;
    Ref<Transform> wormHolder;
    Ref<WormPart> head;
    Ref<SceneObject> face;
    std::shared_ptr<Sprite> faceIdle;
    std::shared_ptr<Sprite> faceEating;
    std::shared_ptr<Sprite> faceEaten;
    std::shared_ptr<Sprite> faceFailed;
    Ref<SceneObject> tailPrefab;
    WormStateChangeHandler stateHandler;

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;

private:
    void ApplyStateLook();
    void UpdateWormMovement(float dt);
    void Digest(float dt);
    void CheckReach();
    Routine FinishedEating(float digestionTime, bool wasCorrect);

    std::vector<Ref<WormPart>> wormParts;
    WormState state = WormState::IDLE;
    Ref<SceneObject> target;
    Ref<BaseTrialObject> eatingTarget;
    Vec3 targetPosition{0};
    Ref<SpriteRenderer> faceRenderer;
    Ref<Camera> mainCam;
    bool paused = false;
    int progress = 0;
};

}

}
