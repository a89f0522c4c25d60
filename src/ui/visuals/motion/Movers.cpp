/*
 * Moves objects by their components' own clocks or the frame's time step. HoverPosition, Shake and
 * MoveWithCurve remember a rest place and compute each position from it, so errors do not add up.
 * AutoRotation and RectTransMove add a small change to the present pose each frame. WigglyJoint
 * leaves the motion to physics and only applies a force.
 */
#include "ui/visuals/motion/Movers.h"

#include "engine/base/Random.h"
#include "engine/canvas/RectTransform.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(HoverPosition);

void HoverPosition::Describe(Description<HoverPosition>& d) {
    d.Field("axis", &HoverPosition::axis);
    d.Field("hoverDistance", &HoverPosition::hoverDistance);
    d.Field("hoverSpeed", &HoverPosition::hoverSpeed);
    d.Field("useLocalPosition", &HoverPosition::useLocalPosition);
}

void HoverPosition::OnStart() {
    origPos = useLocalPosition ? transform->LocalPosition() : transform->Position();
    // An angle, not seconds: at a speed of 1 a full bob takes about 6.28 seconds. The random start
    // keeps several hovering objects out of step.
    time = Random::Value() * 2 * Math::PI;
    Place();
}

void HoverPosition::OnUpdate() {
    time += Time::deltaTime * hoverSpeed;
    Place();
}

void HoverPosition::Place() {
    const Vec3 position = origPos + axis * std::sin(time) * hoverDistance;
    if (useLocalPosition)
        transform->SetLocalPosition(position);
    else
        transform->SetPosition(position);
}

WENDRA_COMPONENT(Shake);

void Shake::Describe(Description<Shake>& d) {
    d.Field("shakeTime", &Shake::shakeTime);
    d.Field("shakeAmount", &Shake::shakeAmount);
}

void Shake::OnStart() {
    rectTrans = GetComponent<RectTransform>();
    originalPos = rectTrans ? Vec3(rectTrans->AnchoredPosition(), 0) : transform->Position();
}

void Shake::OnUpdate() {
    timer += Time::deltaTime;
    const bool isOver = timer >= shakeTime;
    // The last call has a reach of 0, which puts the object back exactly on its rest place before
    // it disables itself.
    Displace(isOver ? 0 : shakeAmount);
    if (isOver) SetEnabled(false);
}

void Shake::Displace(float reach) {
    if (rectTrans)
        rectTrans->SetAnchoredPosition(Vec2(originalPos) + Random::InsideUnitCircle() * reach);
    else
        transform->SetPosition(originalPos + Random::InsideUnitSphere() * reach);
}

WENDRA_COMPONENT(WigglyJoint);

void WigglyJoint::Describe(Description<WigglyJoint>& d) {
    d.Field("force", &WigglyJoint::force);
}

void WigglyJoint::OnStart() {
    body = GetComponent<RigidBody>();
    parent = transform->Parent();
    prevParentPos = parent->Position();
}

void WigglyJoint::OnFixedUpdate() {
    // The push opposes the parent's step: with a force of 1000, a move of 0.01 to the right pushes
    // the body by 10 to the left. The object needs both a parent and a body.
    body->AddForce((prevParentPos - parent->Position()) * force);
    // Noted after the force, or the difference would be zero.
    prevParentPos = parent->Position();
}

WENDRA_COMPONENT(AutoRotation);

void AutoRotation::Describe(Description<AutoRotation>& d) {
    d.Field("autoRotationSpeed", &AutoRotation::autoRotationSpeed);
}

void AutoRotation::OnUpdate() {
    transform->Rotate(autoRotationSpeed * Time::unscaledDeltaTime);
}

WENDRA_COMPONENT(MoveWithCurve);

void MoveWithCurve::Describe(Description<MoveWithCurve>& d) {
    d.Field("axis", &MoveWithCurve::axis);
    d.Field("curve", &MoveWithCurve::curve);
    d.Field("curveMul", &MoveWithCurve::curveMul);
    d.Field("speed", &MoveWithCurve::speed);
}

void MoveWithCurve::OnUpdate() {
    time += speed * Time::deltaTime;
    // Keeps the excess, so 1.03 goes on at 0.03 and the rhythm holds.
    if (time > 1) time -= 1;
    transform->SetPosition(origPos + axis * curve.Evaluate(Math::Clamp01(time)) * curveMul);
}

WENDRA_COMPONENT(RectTransMove);

void RectTransMove::Describe(Description<RectTransMove>& d) {
    d.Field("moveSpeed", &RectTransMove::moveSpeed);
}

void RectTransMove::OnUpdate() {
    transform->Translate(moveSpeed * Time::deltaTime);
}

}
