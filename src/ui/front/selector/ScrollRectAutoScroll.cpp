/*
 * Moves a scroll view so that one of its evenly spaced items comes to rest in the centre.
 * Positions run from 0 to 1 and map to item indices through the number of active children, so that
 * count has to be current before an index is used. Drags, the wheel and clicks either start a
 * glide at once or, after a fast swipe, set mustSnap and let the view coast until CheckAutoSnap
 * picks an item. OnUpdate then advances whichever of these is under way.
 */
#include "ui/front/selector/ScrollRectAutoScroll.h"

#include "core/run/Game.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/platform/Screen.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

#include <numbers>

namespace WendraGame {
namespace {

// Normalised speeds.
constexpr float RESTING_SPEED = 100;
// A coasting view slower than this snaps without waiting for another item to reach the centre.
constexpr float SLOW_SPEED = 200;
// The release of a drag below this speed goes straight to the item in the centre; from here on the
// view coasts.
constexpr float SWIPE_SPEED = 500;

// Makes the thresholds independent of the resolution: on a screen 1536 pixels high, 400 counts as
// 200.
float Normalized(float speed) {
    return speed * 768 / static_cast<float>(Screen::Height());
}

}

WENDRA_COMPONENT(ScrollRectAutoScroll);

void ScrollRectAutoScroll::Describe(Description<ScrollRectAutoScroll>& d) {
    d.Field("scrollRect", &ScrollRectAutoScroll::scrollRect);
}

void ScrollRectAutoScroll::OnCreate() {
    scrollRect->content->sizeChanged.Add(this, &ScrollRectAutoScroll::ContentDimensionsChanged);
    ContentDimensionsChanged();
}

void ScrollRectAutoScroll::ContentDimensionsChanged() {
    if (Game::Exited()) return;
    const auto& items = scrollRect->content->sceneObject->ChildList();
    visibleContentCount = static_cast<int>(std::ranges::count_if(items, &SceneObject::ActiveSelf));
    if (selectedIndex > visibleContentCount) SkipToTarget(0);
}

float ScrollRectAutoScroll::Position() const {
    return scrollRect->HorizontalPosition();
}

float ScrollRectAutoScroll::Velocity() const {
    return scrollRect->velocity.x;
}

float ScrollRectAutoScroll::ScrollableWidth() const {
    return scrollRect->content->Width() - scrollRect->viewport->Width();
}

float ScrollRectAutoScroll::GetScrollSpeedNormalized() const {
    return Normalized(Velocity());
}

float ScrollRectAutoScroll::GetNormalizedPos(int index) const {
    // The first item is at 0 and the last at 1, so index 2 of 5 is at 0.5. With fewer than two
    // items the division would be by zero or less.
    return visibleContentCount < 2 ? 0 : static_cast<float>(index) / static_cast<float>(visibleContentCount - 1);
}

int ScrollRectAutoScroll::GetClosestVisibleIndex(float position) const {
    // The position is clamped because the view can be beyond its ends. With 5 items, 0.6 gives 2.4
    // and so index 2.
    return Math::RoundToInt(static_cast<float>(visibleContentCount - 1) * Math::Clamp01(position));
}

int ScrollRectAutoScroll::GetCenterIndex() const {
    return GetClosestVisibleIndex(Position());
}

bool ScrollRectAutoScroll::Stopped() const {
    // A timed glide sets the position directly, so the speed alone would not tell that the view is
    // moving. A glide by velocity does show in the speed.
    const bool timedGlide = autoScroll.totalTime > 0 && autoScroll.scrollType != ScrollType::velocity;
    return !dragging && !mustSnap && !timedGlide && std::abs(GetScrollSpeedNormalized()) < RESTING_SPEED;
}

void ScrollRectAutoScroll::ScrollToTarget(int index) {
    mustSnap = false;
    autoScroll = {.start = Position(), .target = GetNormalizedPos(index), .totalTime = 0.4f};
}

void ScrollRectAutoScroll::SkipToTarget(int index) {
    selectedIndex = index;
    scrollRect->SetHorizontalPosition(GetNormalizedPos(index));
}

void ScrollRectAutoScroll::OnUpdate() {
    if (dragging) {
        // Follows the velocity closely but evens out single frames, for the swipe test in
        // OnEndDrag.
        smoothedDragSpeed = Math::Lerp(smoothedDragSpeed, Velocity(), Time::unscaledDeltaTime * 50);
    } else if ((Velocity() > 0 && Position() <= 0) || (Velocity() < 0 && Position() >= 1)) {
        mustSnap = false;
        // The view has run into an end, where a positive velocity means a falling position. It has
        // its item there and needs no snap.
        selectedIndex = GetCenterIndex();
    } else if (autoScroll.totalTime > 0) {
        autoScroll.scrollType == ScrollType::velocity ? GlideByVelocity() : GlideByTime();
    } else if (mustSnap) {
        CheckAutoSnap();
    }
}

void ScrollRectAutoScroll::GlideByVelocity() {
    const float remaining = autoScroll.target - Position();
    // The speed shrinks with the part of the way that is left: a glide that began at 1000 runs at
    // 500 halfway there.
    const float share = std::abs(remaining / (autoScroll.target - autoScroll.start));
    // A view that has stopped short is as good as there: it does not coast at such speeds.
    const float speed = share * autoScroll.startVelocity;
    if (1 - share > 0.999f || speed < 2) {
        EndAutoScroll();
        scrollRect->StopMovement();
    } else {
        // The content moves left, with a negative velocity, while the position grows.
        scrollRect->velocity = {remaining > 0 ? -speed : speed, 0};
    }
}

void ScrollRectAutoScroll::GlideByTime() {
    autoScroll.elapsedTime += Time::deltaTime;
    if (autoScroll.elapsedTime >= autoScroll.totalTime) return EndAutoScroll();
    const float time = autoScroll.elapsedTime / autoScroll.totalTime;
    const float eased = autoScroll.scrollType == ScrollType::linear ? std::sin(time * std::numbers::pi_v<float> / 2)
                                                                    : Math::SmoothStep(0, 1, time);
    scrollRect->SetHorizontalPosition(Math::Lerp(autoScroll.start, autoScroll.target, eased));
}

void ScrollRectAutoScroll::EndAutoScroll() {
    scrollRect->SetHorizontalPosition(autoScroll.target);
    // Reads the target, so it has to come before the glide is reset.
    selectedIndex = GetClosestVisibleIndex(autoScroll.target);
    autoScroll = {};
    if (scrollRect->movement == ScrollMovement::Clamped) scrollRect->StopMovement();
}

void ScrollRectAutoScroll::CheckAutoSnap() {
    const int center = GetCenterIndex();
    // Written as a negation so that a speed that is not a number counts as slow and the view still
    // snaps.
    const bool isSlow = !(std::abs(GetScrollSpeedNormalized()) >= SLOW_SPEED);
    // While the view is fast, the rest runs once for each item that reaches the centre. The
    // exchange stands first so that lastCenter is updated in either case.
    if (std::exchange(lastCenter, center) == center && !isSlow) return;

    const float position = Position();
    const float speed = std::abs(Velocity());
    const int next = Velocity() < 0 ? center + 1 : center - 1;
    const float distanceToNext = std::abs((GetNormalizedPos(next) - position) * ScrollableWidth());
    // The view rolls on if 80% of its expected way reaches the next item. With 11 items over a
    // scrollable width of 2000, position 0.41 on the way to 0.5 leaves 180, so it has to coast at
    // least 225.
    if (!isSlow && 0.8f * CalculateElapsedDistance(speed, scrollRect->decelerationRate) >= distanceToNext) return;

    mustSnap = false;
    const float target = GetNormalizedPos(center);
    // A slow view, or one within 7% of an item's spacing from its target, glides by time.
    // Otherwise the glide takes over the present speed; its 0.5 merely marks it as running, since
    // GlideByVelocity ends by distance and speed.
    if (isSlow || std::abs(target - position) < 0.07f * GetNormalizedPos(1))
        autoScroll = {position, target, 0.25f, ScrollType::nonlinear};
    else
        autoScroll = {position, target, 0.5f, ScrollType::velocity, speed};
}

// Adds up steps of 0.1 seconds, each at the speed in its middle, until a step is shorter than 5.
// From 1000 at a rate of 0.25 the first steps are about 93 and 81. The rate has to be below 1, or
// the steps would never shrink.
float ScrollRectAutoScroll::CalculateElapsedDistance(float startVelocity, float decelerationRate) {
    if (Math::Approximately(startVelocity, 0) || std::isnan(startVelocity)) return 0;
    float distance = 0;
    for (float time = 0;; time += 0.1f) {
        const float step = startVelocity * 0.1f * std::pow(decelerationRate, time + 0.05f);
        distance += step;
        if (step < 5) return distance;
    }
}

void ScrollRectAutoScroll::OnBeginDrag(PointerEvent&) {
    dragStartIndex = GetCenterIndex();
    selectedIndex = -1;
    autoScroll = {};
    dragging = true;
}

void ScrollRectAutoScroll::OnEndDrag(PointerEvent&) {
    dragging = false;
    const int center = GetCenterIndex();
    const float position = Position();
    // A drag too short to change the item in the centre still means "the next one".
    if (center == dragStartIndex && position > 0 && position < 1) {
        // With 5 items, a release at 0.55 while moving on from item 2 at 0.5 goes to item 3. As
        // the position lies strictly between 0 and 1, the neighbour always exists.
        if (Velocity() < 0 && position > GetNormalizedPos(center)) return ScrollToTarget(center + 1);
        if (Velocity() > 0 && position < GetNormalizedPos(center)) return ScrollToTarget(center - 1);
    }
    if (std::abs(Normalized(smoothedDragSpeed)) < SWIPE_SPEED) return ScrollToTarget(center);
    // Matches no item, so that the first CheckAutoSnap looks at the one now in the centre.
    lastCenter = -1;
    mustSnap = true;
}

void ScrollRectAutoScroll::OnScroll(PointerEvent& event) {
    const int index = Math::Clamp(selectedIndex + static_cast<int>(event.scrollDelta.y), 0, visibleContentCount - 1);
    // The index is stored before the glide arrives, so quick turns of the wheel add up.
    if (std::exchange(selectedIndex, index) != index) ScrollToTarget(index);
}

void ScrollRectAutoScroll::OnPointerClick(PointerEvent& event) {
    if (dragging) return;
    const RectTransform& content = *scrollRect->content;
    const float fromLeft = content.ScreenToLocal(event.pressPosition).x - content.LocalRect().Min().x;
    // The first item lies half a view into the content. In a view of 1000 and a content of 1400, a
    // press at 880 gives 380 / 400 = 0.95, which is index 2 of 3.
    const int index = GetClosestVisibleIndex((fromLeft - scrollRect->viewport->Width() / 2) / ScrollableWidth());
    if (index != selectedIndex) ScrollToTarget(index);
}

}
