#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Transform.h"

#include <array>

namespace WendraGame {
class LineRenderer;
class RigidBody;
}

namespace WendraGame::climbinggame {

class ClimbingGame;

/// The robot that climbs the wall: a body and four limb ends on flexible wires, the hands above and the legs below.
/// Each limb grips a rock or moves smoothly towards a new grip; the body hovers at the middle of the four and leans
/// a little whenever a limb reaches out. A climbing move lets the limbs, in random order, reach for the nearest
/// higher rock of their own quarter, and the body follows.
class Climber : public Component {
public:
    static constexpr int LIMBS = 4;
    static constexpr float HAND_HIGH_ENOUGH = 6, LOCK_DISTANCE_SQUARED = 0.1f, WIRE_SHORTFALL = 0.4f;

    static void Describe(Description<Climber>& d);

    /// The first grips, once the wall stands.
    void Init();
    /// Adds to the lean, which then swings back to upright.
    void ChangeBodyRotation(float delta);
    bool IsGrabbingNearPos(Vec3 pos, float sqrDistance) const;
    Ref<Transform> GetLimbTarget(int quadrant) const;
    void SetLimbTarget(int quadrant, Ref<Transform> target, Vec3 targetPos);
    /// A quadrant below 0 is found from where the target lies.
    void GrabClimbTarget(Ref<Transform> target, int quadrant);
    /// `lastMovedLimb` stays where it is; -1 lets all four move.
    void StartClimbingAnim(float delay, int lastMovedLimb, float climbWait);
    bool IsClimbing() const { return climbRoutine.IsRunning(); }
    void SetLimbsActive(bool active);
    void UpdateWires(Vec3 monkeyPos);
    Vec3 LimbTargetPos(int limb) const { return limbTargetPos[limb]; }

    Ref<Transform> body;
    float bodyRotation = 10;
    float bodyRotationSmoothTime = 0.1f;
    Ref<Transform> monkeyLeftHand, monkeyRightHand, monkeyLeftLeg, monkeyRightLeg;
    Vec3 limbGrabOffset{0};
    Ref<SceneObject> wireModel;
    Ref<SceneObject> shadowWireModel;
    int wireSubdivisions = 15;
    bool autoGrabNearest = false;
    float monkeySmoothTime = 0.5f;
    float limbSmoothTime = 0.2f;
    float climbAnimDelay = 0.2f;
    Ref<ClimbingGame> GameModule;
    Ref<RigidBody> rigidBody;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    Routine ClimbingAnimRoutine(float delay, int lastMovedLimb, float climbWait);
    void MoveLimbs(Vec3 monkeyPos);

    std::array<Ref<Transform>, LIMBS> limbs;
    std::array<Vec3, LIMBS> limbOffset{};
    std::array<Vec3, LIMBS> limbTargetPos{};
    std::array<Ref<Transform>, LIMBS> limbTarget;
    std::array<bool, LIMBS> limbTargetLock{};
    std::array<Vec3, LIMBS> velocities{};
    std::array<Ref<LineRenderer>, LIMBS> wires, shadowWires;
    Vec3 monkeyTargetPos{0};
    Vec3 monkeyVel{0};
    float targetBodyRot = 0, bodyRot = 0, bodyRotVel = 0;
    std::vector<int> limbOrder{0, 1, 2, 3};
    RoutineHandle climbRoutine;
    float hoverTimer = 0;
};

}
