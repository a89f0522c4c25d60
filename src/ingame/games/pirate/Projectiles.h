#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

#include <array>

namespace WendraGame {
class ParticleSystem;
}

namespace WendraGame::pirategame {

/// Flies its object from a start to an end point in a fixed time, with a height curve added on the way, and says
/// when it has landed. It lands exactly on the end point in the frame that ends the flight.
class BaseProjectile : public Component {
public:
    static void Describe(Description<BaseProjectile>& d);

    /// With `adjustForElevation` a target less than 2.5 units above the start flies a shorter, flatter way; one at or
    /// below the start lands at once.
    virtual void ShootProjectile(Vec3 startPos, Vec3 endPos, float flightDuration, const AnimationCurve& trajectory,
                                 float trajectoryHeightMul, bool adjustForElevation);
    virtual void FollowTrajectory();
    virtual void FlightFinished();
    /// Ends the flight where it is, without FlightFinished.
    void StopFlight();
    bool IsFlying() const { return isFlying; }

    /// Called once, when the flight ends.
    DefaultDelegate ProjectileFlightFinishedListener;

    AnimationCurve trajectory;
    float trajectoryHeightMultiplier = 1;
    float flightDuration = 1;
    float time = 0;
    Vec3 startPos{0};
    Vec3 endPos{0};

protected:
    void OnUpdate() override;

    bool isFlying = false;
};

/// A balloon's flaming arrow. It keeps its forward axis against its motion, and sticks where it lands, wiggling. The
/// scene keeps the last five; each older one goes five seconds after the fifth one after it was shot.
class Arrow : public BaseProjectile {
public:
    static constexpr int arrowPoolCount = 5;
    static constexpr const char* WIGGLE_ANIMATION_NAME = "Arrow Wiggle";

    static void Describe(Description<Arrow>& d);

    void ShootProjectile(Vec3 startPos, Vec3 endPos, float flightDuration, const AnimationCurve& trajectory,
                         float trajectoryHeightMul, bool adjustForElevation) override;
    void FlightFinished() override;
    void HandleArrowHit();

    Vec3 lastPosition{0};
    Ref<ParticleSystem> flamingEffect;
    AudioClipPtr bowFireSound;
    AudioClipPtr arrowHitSound;

private:
    void OnCreate() override;
    void OnUpdate() override;

    static inline std::array<Ref<Arrow>, arrowPoolCount> arrowPool;
    static inline int arrowPoolIndex = 0;
};

/// A shot that turns into an effect just short of where it lands.
class ExplodingProjectile : public BaseProjectile {
public:
    static void Describe(Description<ExplodingProjectile>& d);

    void ShootProjectile(Vec3 startPos, Vec3 endPos, float flightDuration, const AnimationCurve& trajectory,
                         float trajectoryHeightMul, bool adjustForElevation) override;
    void FlightFinished() override;
    void HandleCollision();

    /// An object with a particle system; without one the projectile just disappears.
    Ref<SceneObject> landingEffect;
    float endPointOffset = 1;
};

}
