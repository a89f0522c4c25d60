#pragma once

#include "engine/physics/PhysicsListener.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Camera;
class SpriteRenderer;
struct Sprite;

namespace flowgame {

/// When a slow change of the picture is shown. A calm one is shown in the steps in which the frame pacer shows calm
/// motion: once it has moved a step, and no sooner than calm motion is shown again. Between the steps it holds
/// still, so that a window drawn anew around something fast nearby, such as the swimming worm, need not take it in
/// as well. A faster change is shown every frame.
class CalmSteps {
public:
    /// Counts `dt` more seconds, and says whether a change that has come to `pixels` since it was last shown is to be
    /// shown now.
    bool ShowNow(float pixels, float dt);

private:
    float sinceShown = 0;
};

/// A far school of fish, one picture, that drifts across the background and comes back in on the other side.
class FishSchool : public Component {
public:
    static void Describe(Description<FishSchool>& d);

    float speed = 0;
    std::vector<std::shared_ptr<Sprite>> fishSchoolSprites;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<SpriteRenderer> _renderer;
    Ref<Camera> renderingCamera;
};

/// The shared settings of a school of fish that swim together.
class FishSchool2 : public Component {
public:
    static void Describe(Description<FishSchool2>& d);

    float turnSpeed = 1;
    float moveSpeed = 1;
    float myPreferredXMin = -1;
    float myPreferredXMax = 1;
    float myPreferredYMin = -1;
    float myPreferredYMax = 1;
    float scaleMin = 0.004f;
    float scaleMax = 0.006f;
};

/// One fish of a school: it follows its leader for a few seconds, then wanders to places near the school for a while.
class FishAI : public Component {
public:
    static void Describe(Description<FishAI>& d);

    void GenerateNewTargetPosition();

    Ref<Transform> leader;
    Ref<Transform> myGraphics;
    float myRandom = 1;
    float sineMovement = 0;
    Vec3 targetPos{0};
    float targetTimer = 0;
    Vec3 placeInSchool{0};
    float followLeaderTimer = 0;
    bool followLeader = false;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<FishSchool2> school;
    double startTime = 0;
};

/// Keeps the submarine from covering an answer: while an answer overlaps it, it slides slowly away from it, and back
/// to its place once the way is clear.
class ItemOverSubmarineFix : public Component, public PhysicsListener {
public:
    static void Describe(Description<ItemOverSubmarineFix>& d);

    static constexpr float SMOOTH_TIME = 10;

    Vec3 velocity{0};
    bool colliding = false;
    Vec3 originalPosition{0};
    Vec3 collisionPosition{0};

protected:
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void OnTriggerStay(const Collision& overlap) override;
};

}

}
