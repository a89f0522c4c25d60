/*
 * Moves a climber whose four limbs reach for rocks while its body hovers between them. Each limb
 * has a target position, an optional rock and a lock, all held at the same index, which is also
 * its quadrant. Init, the grab methods and the climbing routine choose the targets; OnUpdate then
 * brings the limbs there and redraws the wires from body to limbs. OnFixedUpdate draws the body
 * after the limbs, so choosing higher rocks is what makes the climber rise.
 */
#include "ingame/games/climbing/Climber.h"

#include "core/math/CurveFunctions.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ingame/games/climbing/ClimbingGame.h"

#include <algorithm>
#include <cmath>

namespace WendraGame::climbinggame {

namespace {

constexpr float HOVER_RADIUS = 0.2f;
constexpr float LEAN_SETTLED = 0.01f, CLIMB_LEAN = 0.25f;
constexpr float NO_ROCK_REACH = 2, HIGHER_BY = 0.01f, LOWEST_ROCK = -10;

Vec2 Direction(int limb) {
    return Vec2(ClimbingGame::quadrantDirections[limb]);
}

}

WENDRA_COMPONENT(Climber);

void Climber::Describe(Description<Climber>& d) {
    d.Field("body", &Climber::body);
    d.Field("bodyRotation", &Climber::bodyRotation);
    d.Field("bodyRotationSmoothTime", &Climber::bodyRotationSmoothTime);
    d.Field("monkeyLeftHand", &Climber::monkeyLeftHand);
    d.Field("monkeyRightHand", &Climber::monkeyRightHand);
    d.Field("monkeyLeftLeg", &Climber::monkeyLeftLeg);
    d.Field("monkeyRightLeg", &Climber::monkeyRightLeg);
    d.Field("limbGrabOffset", &Climber::limbGrabOffset);
    d.Field("wireModel", &Climber::wireModel);
    d.Field("shadowWireModel", &Climber::shadowWireModel);
    d.Field("wireSubdivisions", &Climber::wireSubdivisions);
    d.Field("autoGrabNearest", &Climber::autoGrabNearest);
    d.Field("monkeySmoothTime", &Climber::monkeySmoothTime);
    d.Field("limbSmoothTime", &Climber::limbSmoothTime);
    d.Field("climbAnimDelay", &Climber::climbAnimDelay);
}

void Climber::OnCreate() {
    // This order is relied on elsewhere: the index selects the quadrant direction, and the
    // climbing routine takes indices below 2 for hands.
    limbs = {monkeyLeftHand, monkeyRightHand, monkeyLeftLeg, monkeyRightLeg};
    const auto copyWire = [this](const Ref<SceneObject>& model) {
        const Ref<LineRenderer> line = Clone(model, sceneObject)->GetComponent<LineRenderer>();
        line->sceneObject->SetActive(true);
        line->useWorldSpace = true;
        // A wire of n pieces needs n + 1 points; they all start at the climber until the first
        // update spreads them.
        line->positions.assign(wireSubdivisions + 1, transform->Position());
        return line;
    };
    for (int i = 0; i < LIMBS; ++i) {
        limbTargetPos[i] = limbs[i]->Position();
        limbOffset[i] = limbs[i]->LocalPosition();
        if (wireModel) wires[i] = copyWire(wireModel);
    }
    for (int i = 0; i < LIMBS; ++i)
        if (shadowWireModel) shadowWires[i] = copyWire(shadowWireModel);
    // The models only serve as templates, so they go once every limb has its copies.
    if (wireModel) Destroy(wireModel);
    if (shadowWireModel) Destroy(shadowWireModel);
    monkeyTargetPos = transform->Position();
    rigidBody = GetComponent<RigidBody>();
}

void Climber::Init() {
    const Vec3 p = transform->Position();
    for (int i = 0; i < LIMBS; ++i) {
        const Vec2 direction = Direction(i);
        const Ref<SceneObject> rock =
            GameModule
                ? GameModule->FindNearestRockInQuadrant(p, int(direction.x), int(direction.y), LOWEST_ROCK, nullptr)
                : nullptr;
        if (rock) {
            limbTargetPos[i] = rock->transform->Position() + limbGrabOffset;
            limbTarget[i] = rock->transform;
        } else {
            // With no rock in its quadrant, the limb reaches 2 units along the quadrant's
            // direction and gets no transform to follow.
            limbTargetPos[i] = p + Vec3(direction * NO_ROCK_REACH, 0);
        }
    }
    if (GameModule && GameModule->sunLight)
        for (const Ref<LineRenderer>& shadow : shadowWires)
            if (shadow) shadow->transform->SetRotation(Math::LookRotation(GameModule->sunLight->Forward()));
}

void Climber::OnUpdate() {
    // Nothing moves while time stands still, and the smoothing below is spared a step of zero
    // length.
    if (Time::deltaTime <= 0) return;
    bodyRot = Math::SmoothDampAngle(bodyRot, targetBodyRot, bodyRotVel, bodyRotationSmoothTime, Time::deltaTime);
    // Once a lean is nearly reached its target returns to 0, so the body swings out and back by
    // itself: with a target of 0.25, this happens at about 0.24.
    if (std::abs(bodyRot - targetBodyRot) < LEAN_SETTLED) targetBodyRot = 0;
    if (body) body->SetLocalEulerAngles({0, 0, bodyRot * bodyRotation});

    const Vec3 p = transform->Position();
    // In this mode the rocks are chosen afresh at each update, so targets set by the grab methods
    // are overwritten.
    if (autoGrabNearest && GameModule) {
        for (int i = 0; i < LIMBS; ++i) {
            const Vec2 direction = Direction(i);
            const Ref<SceneObject> rock =
                GameModule->FindNearestRockInQuadrant(p, int(direction.x), int(direction.y), LOWEST_ROCK, nullptr);
            limbTargetPos[i] =
                rock ? rock->transform->Position() + limbGrabOffset : p + Vec3(direction * NO_ROCK_REACH, 0);
        }
    }
    // The limbs go first, because the wires end at the positions they have just taken.
    MoveLimbs(p);
    UpdateWires(p);
}

void Climber::MoveLimbs(Vec3) {
    for (int i = 0; i < LIMBS; ++i) {
        Transform& limb = *limbs[i];
        // A locked limb is placed on its rock without smoothing, so it stays with a rock that
        // moves. Setting a new target clears the lock, and the limb glides again.
        if (!autoGrabNearest && limbTargetLock[i] && limbTarget[i]) {
            limb.SetPosition(limbTarget[i]->Position() + limbGrabOffset);
            continue;
        }
        // The lock takes effect from the next update. A limb without a rock may lock too, but it
        // goes on holding the fixed target position.
        if (Math::SqrMagnitude(limb.Position() - limbTargetPos[i]) < LOCK_DISTANCE_SQUARED) {
            limb.SetPosition(limbTargetPos[i]);
            limbTargetLock[i] = true;
        }
        limb.SetPosition(
            Math::SmoothDamp(limb.Position(), limbTargetPos[i], velocities[i], limbSmoothTime, Time::deltaTime));
    }
}

void Climber::UpdateWires(Vec3 monkeyPos) {
    const Vec3 forward = Math::FORWARD, up = Math::UP;
    for (int i = 0; i < LIMBS; ++i) {
        // The wire starts where the limb sat relative to the body at creation, not at the body's
        // centre.
        const Vec3 p0 = monkeyPos + limbOffset[i];
        const Vec3 p3 = limbs[i]->Position();
        const Vec3 d = p3 - p0;
        const float span = glm::dot(d, d);
        // Grows with the squared length and is full from 4 units on: a limb 2 units away gives 4 /
        // 16 = 0.25.
        const float t = Math::Clamp(span * 0.25f * 0.25f, 0, 1);
        const float h = std::abs(d.x) * 0.5f;
        // Both control points start from the middle of the wire; this one is raised and the next
        // lowered, which bends the wire into an S. For a limb 2 units to the side, h is 1, so they
        // lie 1 above and 1 below the middle. A limb straight above or below gets no such bend.
        const Vec3 p1 = p0 + d * 0.5f - forward * t * 2.f + up * Math::Clamp(h, 0, 4);
        const Vec3 p2 = p3 - d * 0.5f - forward * t - up * Math::Clamp(h, 0, 3);
        const Vec3 direction = Math::Normalized(BezierUtil::GetBezierDirection(p0, p1, p2, p3, 1));
        // The wire stops a little short of the limb's position, pulled back along the direction in
        // which it arrives.
        const Vec3 end = p3 - direction * WIRE_SHORTFALL;
        if (wires[i]) {
            std::vector<Vec3>& points = wires[i]->positions;
            // Sized anew here, so a change of wireSubdivisions after creation is followed.
            points.resize(wireSubdivisions + 1);
            for (int j = 0; j <= wireSubdivisions; ++j)
                points[j] = BezierUtil::GetBezierPoint(p0, p1, p2, end, float(j) / float(wireSubdivisions));
            if (shadowWires[i]) shadowWires[i]->positions = points;
        }
        // A wire of no span leaves its limb facing as it was.
        if (span > 0.01f) limbs[i]->SetRotation(Math::LookRotation(-direction));
    }
}

void Climber::OnFixedUpdate() {
    if (autoGrabNearest || Time::deltaTime <= 0) return;
    Vec3 centre{0};
    for (const Ref<Transform>& limb : limbs)
        centre += limb->Position() / float(LIMBS);
    hoverTimer += Time::fixedDeltaTime;
    const Vec3 at = rigidBody ? rigidBody->transform->Position() : transform->Position();
    // The body aims at a circle of radius 0.2 about the average of the limbs. The timer in seconds
    // serves as the angle in radians, so one round takes about 6.3 seconds; the depth stays as it
    // is.
    monkeyTargetPos = {centre.x + HOVER_RADIUS * std::cos(hoverTimer), centre.y + HOVER_RADIUS * std::sin(hoverTimer),
                       at.z};
    const Vec3 next = Math::SmoothDamp(at, monkeyTargetPos, monkeyVel, monkeySmoothTime, Time::fixedDeltaTime);
    if (rigidBody)
        rigidBody->MovePosition(next);
    else
        transform->SetPosition(next);
}

void Climber::ChangeBodyRotation(float delta) {
    // Leans add up but stay within -1 and 1, so 0.9 and another 0.25 give 1; OnUpdate multiplies
    // the result by bodyRotation to get the angle.
    targetBodyRot = Math::Clamp(targetBodyRot + delta, -1, 1);
    bodyRotVel = 0;
}

bool Climber::IsGrabbingNearPos(Vec3 pos, float sqrDistance) const {
    // Compares the places the limbs are heading for, which they may not have reached. The limit is
    // a squared distance, so pass 4 for 2 units.
    return std::ranges::any_of(limbTargetPos,
                               [&](const Vec3& grip) { return Math::SqrMagnitude(grip - pos) < sqrDistance; });
}

Ref<Transform> Climber::GetLimbTarget(int quadrant) const {
    if (quadrant < 0 || quadrant >= LIMBS) {
        Log::Error("Invalid quadrant: {}", quadrant);
        return nullptr;
    }
    return limbTarget[quadrant];
}

void Climber::SetLimbTarget(int quadrant, Ref<Transform> target, Vec3 targetPos) {
    // The quadrant is not checked here and must be from 0 to 3. The position is taken as given,
    // but once the limb locks onto a target, MoveLimbs uses the target's position plus
    // limbGrabOffset instead.
    limbTarget[quadrant] = std::move(target);
    limbTargetLock[quadrant] = false;
    limbTargetPos[quadrant] = targetPos;
}

void Climber::GrabClimbTarget(Ref<Transform> target, int quadrant) {
    if (!target) return;
    // A negative quadrant asks for the one in which the target lies, seen from the climber. If
    // that gives no valid one either, the limbs keep their targets.
    if (quadrant < 0) quadrant = ClimbingGame::FindQuadrantForPos(transform->Position(), target->Position());
    if (quadrant < 0 || quadrant >= LIMBS) {
        const Vec3 at = target->Position();
        Log::Warning("Can't grab ({}, {}, {}), q: {}", at.x, at.y, at.z, quadrant);
        return;
    }
    limbTargetPos[quadrant] = target->Position() + limbGrabOffset;
    limbTarget[quadrant] = target;
    limbTargetLock[quadrant] = false;
}

void Climber::StartClimbingAnim(float delay, int lastMovedLimb, float climbWait) {
    // The running climb is stopped first, so that two routines never move the limbs in turn.
    climbRoutine.Stop();
    climbRoutine = StartRoutine(ClimbingAnimRoutine(delay, lastMovedLimb, climbWait));
}

Routine Climber::ClimbingAnimRoutine(float delay, int lastMovedLimb, float climbWait) {
    if (delay > 0) co_await Seconds(delay);
    Random::Shuffle(limbOrder);
    // Taken once, after the delay, so all limbs search around the same point even though the body
    // moves during the waits.
    const Vec3 p = transform->Position();
    // Goes through a copy, so the order holds across the waits even if limbOrder changes
    // meanwhile.
    for (const int idx : std::vector<int>(limbOrder)) {
        if (idx == lastMovedLimb) continue;
        // A hand already aiming well above the body stays where it is; legs have no such
        // exemption.
        if (idx < 2 && limbTargetPos[idx].y > p.y + HAND_HIGH_ENOUGH) continue;
        const Vec2 direction = Direction(idx);
        const Ref<SceneObject> rock =
            GameModule ? GameModule->FindNearestRockInQuadrant(p, int(direction.x), int(direction.y),
                                                               limbTargetPos[idx].y + HIGHER_BY, limbTarget[idx])
                       : nullptr;
        if (rock) {
            limbTargetPos[idx] = rock->transform->Position() + limbGrabOffset;
            limbTarget[idx] = rock->transform;
            limbTargetLock[idx] = false;
            ChangeBodyRotation(direction.x < 0 ? -CLIMB_LEAN : CLIMB_LEAN);
        } else if (Game::IsDebugBuild) {
            Log::Info("Limb {} didn't find a new grab point..", idx);
        }
        // A limb that found no rock still takes its turn of waiting, while the limbs skipped above
        // cost no time.
        co_await Seconds(climbWait);
    }
}

void Climber::SetLimbsActive(bool active) {
    // Limbs are hidden as whole objects, but for the wires only the renderers are switched, so
    // their points go on being updated.
    for (const Ref<Transform>& limb : limbs)
        if (limb) limb->sceneObject->SetActive(active);
    for (const auto* lines : {&wires, &shadowWires})
        for (const Ref<LineRenderer>& line : *lines)
            if (line) line->SetEnabled(active);
}

}
