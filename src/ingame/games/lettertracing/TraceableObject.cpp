/*
 * Turns finger input on one letter into a trace. Drags and clicks meet in HandleTracing, which
 * marks the points near the finger's path, remembers where the path has got to, and compares the
 * covered weight with the total. Enough weight starts the colour fill, and the completion callback
 * follows when the fill ends; a letter without points calls back at once. The marker list belongs
 * to the game, yet this code empties it on a reset.
 */
#include "ingame/games/lettertracing/TraceableObject.h"

#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ingame/games/lettertracing/LetterTracingGame.h"
#include "ingame/games/lettertracing/TracePoint.h"

namespace WendraGame {

namespace {

/// The finger's path is tested every half unit, and reaches a unit around each sample.
constexpr float SAMPLE_SPACING = 0.5f;
// Compared with squared distances, which saves a root; a point exactly one unit away is not hit.
constexpr float HIT_DISTANCE_SQUARED = 1.0f;

}

WENDRA_COMPONENT(TraceableObject);

void TraceableObject::Describe(Description<TraceableObject>& d) {
    d.Base<BaseTrialObject>();
    d.Field("filledColor", &TraceableObject::filledColor);
}

void TraceableObject::OnCreate() {
    mainCam = Camera::Main();
    textLabel = GetComponentInChildren<Label>(Inactive::Include);
    if (textLabel) origFaceColor = textLabel->color;
}

// The fill runs as a routine of the game, so it would otherwise go on after the letter is gone.
void TraceableObject::OnDestroy() {
    StopFill();
}

bool TraceableObject::TextEnabled() const {
    return sceneObject->ActiveSelf();
}

void TraceableObject::SetTextEnabled(bool value) {
    sceneObject->SetActive(value);
}

void TraceableObject::SetFullyTraced(bool value) {
    fullyTraced = value;
    if (!value && textLabel) textLabel->color = origFaceColor;
    StopFill();
}

void TraceableObject::StopFill() {
    fillRoutine.Stop();
    fillRoutine = {};
}

// The fill is stopped before the markers go, since FillAnim walks the same list when it finishes.
void TraceableObject::ResetTrace() {
    SetFullyTraced(false);
    isTracing = false;
    if (!Points) return;
    for (auto point = Points->rbegin(); point != Points->rend(); ++point)
        if (*point) DestroyNow((*point)->sceneObject);
    Points->clear();
}

void TraceableObject::ResetTrialObject() {
    IsClickable = true;
    ResetTrace();
    BaseTrialObject::ResetTrialObject();
}

// Flattening z keeps depth out of the path; a marker's own z still counts in the hit distance.
Vec3 TraceableObject::GetWorldPos(Vec2 screenPoint) const {
    if (!mainCam) return Vec3(0);
    Vec3 world = mainCam->ScreenToWorldPoint(Vec3(screenPoint, 0));
    world.z = 0;
    return world;
}

void TraceableObject::OnDragPrepared(PointerEvent& event) {
    // A letter is traced from the first movement on: a child's finger should not have to travel before it counts.
    event.useDragThreshold = false;
}

void TraceableObject::OnBeginDrag(PointerEvent& event) {
    if (!IsClickable) return;
    prevPoint = GetWorldPos(event.position);
    isTracing = true;
}

void TraceableObject::OnDrag(PointerEvent& event) {
    if (IsClickable && isTracing) HandleTracing(event.position);
}

void TraceableObject::OnEndDrag(PointerEvent& event) {
    if (!IsClickable) return;
    if (isTracing) HandleTracing(event.position);
    isTracing = false;
}

// With the previous point set to the touch itself, the path has no length and is tested at that
// one spot.
void TraceableObject::OnPointerClick(PointerEvent& event) {
    if (!IsClickable) return;
    prevPoint = GetWorldPos(event.position);
    HandleTracing(event.position);
}

void TraceableObject::HandleTracing(Vec2 screenPoint) {
    if (fullyTraced || !IsClickable) return;
    if (!Points || Points->empty()) {
        fullyTraced = true;
        fillRoutine = {};
        isTracing = false;
        if (OnTraceCompleted) OnTraceCompleted(this);
        return;
    }
    const Vec3 p1 = GetWorldPos(screenPoint);
    MarkPointsAlong(p1);
    prevPoint = p1;
    if (EnoughCovered()) {
        // Set before the fill starts, so that further movement during the fill is ignored and
        // cannot start a second one.
        fullyTraced = true;
        isTracing = false;
        if (Game) fillRoutine = Game->StartRoutine(FillAnim());
    }
}

void TraceableObject::MarkPointsAlong(Vec3 p1) {
    const Vec3 d = p1 - prevPoint;
    const float squaredLength = glm::dot(d, d);
    // A path 2 units long gives a step of 0.25 and samples at t = 0, 0.25, 0.5 and 0.75. One of up
    // to a unit is sampled at its start alone; its end becomes the start of the next path.
    const float step = squaredLength > 1 ? SAMPLE_SPACING / std::sqrt(squaredLength) : 1;
    for (float t = 0; t < 1; t += step) {
        const Vec3 q = prevPoint + d * t;
        for (const Ref<TracePoint>& point : *Points) {
            if (!point || point->Traced()) continue;
            const Vec3 away = point->transform->Position() - q;
            if (glm::dot(away, away) >= HIT_DISTANCE_SQUARED) continue;
            point->SetTraced(true);
            point->SetEnabled(true);
        }
    }
}

bool TraceableObject::EnoughCovered() const {
    float total = 0, covered = 0;
    for (const Ref<TracePoint>& point : *Points) {
        if (!point) continue;
        total += point->Radius;
        if (point->Traced()) covered += point->Radius;
    }
    // With weights summing to 50, markers worth 46 must be traced. A total of zero counts as
    // covered.
    return covered >= COMPLETION_SHARE * total;
}

Routine TraceableObject::FillAnim() {
    float elapsed = 0;
    while (elapsed < FILL_TIME) {
        elapsed += Time::deltaTime;
        if (textLabel)
            textLabel->color = Color::Lerp(origFaceColor, filledColor, std::clamp(elapsed / FILL_TIME, 0.0f, 1.0f));
        co_await NextFrame();
    }
    // The handle is dropped before the callback, so a reset made from there does not stop the
    // routine that is still running it.
    fillRoutine = {};
    if (Points)
        for (const Ref<TracePoint>& point : *Points)
            if (point) point->Hide();
    if (OnTraceCompleted) OnTraceCompleted(this);
}

}
