// Components that keep their object in motion.
#pragma once

#include "engine/base/Curve.h"
#include "engine/scene/Transform.h"

namespace WendraGame {

class RectTransform;
class RigidBody;

/// Bobs along an axis around where it started, from a random phase.
class HoverPosition : public Component {
public:
    static void Describe(Description<HoverPosition>& d);

    Vec3 axis = Math::UP;
    float hoverDistance = 1;
    /// Radians a second.
    float hoverSpeed = 1;
    bool useLocalPosition = true;

private:
    void OnStart() override;
    void OnUpdate() override;
    void Place();

    Vec3 origPos{0};
    float time = 0;
};

/// Enable it to jitter the object around the place where it first started. It disables itself when done.
class Shake : public Component {
public:
    static void Describe(Description<Shake>& d);

    float shakeTime = 1;
    float shakeAmount = 0.2f;

private:
    void OnStart() override;
    void OnEnable() override { timer = 0; }
    void OnUpdate() override;
    void Displace(float reach);

    Ref<RectTransform> rectTrans;
    Vec3 originalPos{0};
    float timer = 0;
};

/// Pushes the object's body against its parent's motion, so that it lags behind on its joint.
class WigglyJoint : public Component {
public:
    static void Describe(Description<WigglyJoint>& d);

    float force = 1000;

private:
    void OnStart() override;
    void OnFixedUpdate() override;

    Ref<RigidBody> body;
    Ref<Transform> parent;
    Vec3 prevParentPos{0};
};

/// Spins about its own axes, also while the game is paused.
class AutoRotation : public Component {
public:
    static void Describe(Description<AutoRotation>& d);

    /// Degrees a second.
    Vec3 autoRotationSpeed{0};

private:
    void OnUpdate() override;
};

/// Moves along an axis from where it was created, by a curve over 0 to 1 that repeats.
class MoveWithCurve : public Component {
public:
    static void Describe(Description<MoveWithCurve>& d);

    Vec3 axis = Math::RIGHT;
    AnimationCurve curve;
    float curveMul = 1;
    /// Runs of the curve in a second.
    float speed = 1;

private:
    void OnCreate() override { origPos = transform->Position(); }
    void OnUpdate() override;

    Vec3 origPos{0};
    float time = 0;
};

/// Moves at a constant speed.
class RectTransMove : public Component {
public:
    static void Describe(Description<RectTransMove>& d);

    /// World units a second.
    Vec3 moveSpeed{0};

private:
    void OnUpdate() override;
};

}
