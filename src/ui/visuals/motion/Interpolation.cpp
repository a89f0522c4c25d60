/*
 * Runs a movement and a scaling as two separate Motion records. The public calls only fill a
 * record, replacing the one before; OnUpdate then advances whichever is not stopped. With a target
 * object, Track moves the goal before the movement advances, so the object homes in on where the
 * target is now.
 */
#include "ui/visuals/motion/Interpolation.h"

#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(Interpolation);

float Interpolation::Motion::Fraction() const {
    // Started at 10 with a duration of 2, it gives 0.5 at 11. A duration of zero or less counts as
    // over at once, without a division.
    return duration > 0 ? static_cast<float>(Time::time - started) / duration : Math::INFINITE;
}

Vec3 Interpolation::Motion::Advance() {
    const float fraction = Fraction();
    if (fraction > 1) {
        pace = Pace::Stopped;
        return to;
    }
    return Math::Lerp(from, to, pace == Pace::Smooth ? Math::SmoothStep(0, 1, fraction) : fraction);
}

void Interpolation::Lerp(Vec3 target, float duration) {
    movement = {Pace::Linear, transform->Position(), target, Time::time, duration};
}

void Interpolation::SmoothStep(Vec3 target, float duration) {
    movement = {Pace::Smooth, transform->Position(), target, Time::time, duration};
}

void Interpolation::SmoothStep(Ref<SceneObject> target, float duration) {
    SmoothStep(target, duration, gameObjectOffset);
}

void Interpolation::SmoothStep(Ref<SceneObject> target, float duration, Vec3 offset) {
    targetObject = target;
    gameObjectOffset = offset;
    SmoothStep(target->transform->Position() + offset, duration);
}

void Interpolation::Scale(Vec3 target, float duration) {
    scaling = {Pace::Linear, transform->LocalScale(), target, Time::time, duration};
}

void Interpolation::ScaleSmoothStep(Vec3 target, float duration) {
    scaling = {Pace::Smooth, transform->LocalScale(), target, Time::time, duration};
}

void Interpolation::OnUpdate() {
    if (targetObject) Track();
    if (movement.pace != Pace::Stopped) transform->SetPosition(movement.Advance());
    if (scaling.pace != Pace::Stopped) transform->SetLocalScale(scaling.Advance());
}

void Interpolation::Track() {
    movement.to = targetObject->transform->Position() + gameObjectOffset;
    // The goal is already set for this frame, so the last Advance still lands on the target's
    // present place.
    if (movement.Fraction() <= 1) return;
    targetObject = nullptr;
    gameObjectOffset = Math::ZERO;
}

}
