#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class BaseTrialGame;
class ParticleSystem;
class WispTarget;

/// A wandering orbit: x and y swing at speeds of their own.
struct Hover {
    /// Returns the offset from the centre, and moves on by one frame.
    Vec3 Advance();

    float distance = 0;
    /// Radians a second, and radians.
    Vec2 speed{0};
    Vec2 phase{0};
};

/// One of the little stars that twinkle around a wisp.
class WispStar : public Component {
public:
    static void Describe(Description<WispStar>& d);

private:
    void OnStart() override;
    void OnUpdate() override;

    float hoverMinDistance = 0.05f;
    float hoverMaxDistance = 0.2f;
    float hoverMaxSpeed = 5;
    float rotationSpeed = 10;

    Hover hover;
    float scaleCounter = 0;
};

/// A glowing guide that flies to the right answer of each trial and hovers there. Its stars count the trials it has
/// left.
class Wisp : public Component {
public:
    static constexpr float TARGET_SEARCH_INTERVAL = 0.5f;

    static void Describe(Description<Wisp>& d);

    int ActiveStars() const { return activeStars; }
    void SetActiveStars(int count);

    /// Shrinks away in a burst of stars, and is then destroyed.
    void Expire();
    /// Lets go of the target, and circles where it was.
    void ResetTarget();
    /// Lets go of the target, and looks for the present one.
    void UpdateWispTarget();
    /// Looks for the target, unless it is looking already.
    void TrialStarted();
    void TrialEnd();

    /// What it circles while it has no target.
    Vec3 TargetPosOverride{0};

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    Routine SearchForTarget();
    /// False when it has to be tried again.
    bool FindTargetAnswer();
    /// Subscribes to the running trial game, once; false while there is none.
    bool FollowTrialGame();
    void Vanish();

    Ref<SceneObject> starTemplate;
    Ref<ParticleSystem> starBurstEffect;
    float hoverMinDistance = 0.05f;
    float hoverMaxDistance = 0.2f;
    float hoverSpeed = 5;
    /// The share of the distance to its goal that it covers in a second, for distances up to `maxDistance`.
    float followSpeed = 1;
    float maxDistance = 1.25f;
    int maxStars = 5;

    std::vector<Ref<SceneObject>> stars;
    int activeStars = 0;
    Ref<ParticleSystem> burst;
    Hover hover;
    float swayCounter = 0;
    Ref<BaseTrialGame> game;
    Ref<WispTarget> target;
    Vec3 targetOffset{0};
    RoutineHandle search;
    bool isExpiring = false;
};

}
