/*
 * Grows a marker into view or shrinks it away by easing its scale towards a target, frame by
 * frame. SetTraced picks the target, AnimatePoint moves the scale there, and Hide skips the
 * easing.
 */
#include "ingame/games/lettertracing/TracePoint.h"

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

namespace {

// Smaller than VISIBLE_SCALE, so a shrinking marker stops being drawn before it settles.
constexpr float HIDDEN_SCALE = 0.0001f;
/// Below this the marker is not drawn at all.
constexpr float VISIBLE_SCALE = 0.001f;

}

WENDRA_COMPONENT(TracePoint);

void TracePoint::Describe(Description<TracePoint>& d) {
    d.Field("OrigScale", &TracePoint::OrigScale);
    d.Field("TargetScale", &TracePoint::TargetScale);
    d.Field("Radius", &TracePoint::Radius);
    d.Field("animTime", &TracePoint::animTime);
}

void TracePoint::OnCreate() {
    rend = GetComponent<Renderer>();
}

void TracePoint::SetTraced(bool value) {
    traced = value;
    TargetScale = value ? OrigScale : HIDDEN_SCALE;
}

// The scale is written directly and the velocity cleared, so a later growth starts from rest.
void TracePoint::Hide() {
    TargetScale = HIDDEN_SCALE;
    traced = false;
    vel = 0;
    transform->SetLocalScale(Vec3(0));
    if (rend) rend->SetEnabled(false);
    SetEnabled(false);
}

void TracePoint::AnimatePoint() {
    // The velocity carries over between frames; x stands for all axes, as the scale is uniform.
    const float scale = Math::SmoothDamp(transform->LocalScale().x, TargetScale, vel, animTime, Time::deltaTime);
    transform->SetUniformScale(scale);
    if (rend) rend->SetEnabled(scale > VISIBLE_SCALE);
}

}
