/*
 * Turns raw pointer and scroll input into events that other objects can listen to. The pointer
 * handlers note where and when a gesture began, and a later drag, click or frame update decides
 * whether it counts. The clocks differ: swipes, LongPressEventTrigger and TimedEvent follow game
 * time, while ButtonLongPress and ButtonDoubleClick go by real time and so don't depend on the
 * game's time scale.
 */
#include "ui/input/Gestures.h"

#include "core/run/Game.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/platform/Screen.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

// Expects a unit vector. A direction counts as straight within about 19 degrees of an axis: (0.96,
// 0.28) is RIGHT, while (0.8, 0.6) is DIAGONAL. Both parts of a unit vector can't be below the
// limit at once, so the order of the two tests doesn't matter.
SwipeDirection DirectionOf(Vec2 unit) {
    constexpr float STRAIGHT = 0.333f;
    if (std::abs(unit.y) < STRAIGHT) return unit.x > 0 ? SwipeDirection::RIGHT : SwipeDirection::LEFT;
    if (std::abs(unit.x) < STRAIGHT) return unit.y > 0 ? SwipeDirection::UP : SwipeDirection::DOWN;
    return SwipeDirection::DIAGONAL;
}

}

WENDRA_COMPONENT(SwipeEventTrigger);
WENDRA_COMPONENT(SwipeEventReceiver);
WENDRA_COMPONENT(LongPressEventTrigger);
WENDRA_COMPONENT(ButtonLongPress);
WENDRA_COMPONENT(ButtonDoubleClick);
WENDRA_COMPONENT(PointerClickEvent);
WENDRA_COMPONENT(ScrollThresholdEventTrigger);
WENDRA_COMPONENT(TimedEvent);

void SwipeEventTrigger::Describe(Description<SwipeEventTrigger>& d) {
    d.Field("onSwipe", &SwipeEventTrigger::onSwipe);
    d.Field("swipeThreshold", &SwipeEventTrigger::swipeThreshold);
}

void SwipeEventTrigger::OnBeginDrag(PointerEvent& event) {
    swiping = true;
    startPos = event.position;
    startTime = Time::time;
}

void SwipeEventTrigger::OnDrag(PointerEvent& event) {
    // Once the time has run out, swiping stays false until the next OnBeginDrag, so a slow drag
    // can't turn into a swipe by speeding up later.
    swiping = swiping && Time::time - startTime < SWIPE_TIME;
    const Vec2 movement = event.position - startPos;
    // With a threshold of 0.1 on a 1920 by 1080 screen, the pointer has to move more than 192
    // pixels, in whichever direction. A movement of zero also stops here, and so never reaches
    // normalize.
    if (!swiping || glm::length(movement) <= swipeThreshold * std::max(Screen::Width(), Screen::Height())) return;
    // Cleared before the event is raised, so the rest of this drag reports nothing more.
    swiping = event.eligibleForClick = false;
    onSwipe.Raise(DirectionOf(glm::normalize(movement)), glm::normalize(movement));
}

void SwipeEventReceiver::Describe(Description<SwipeEventReceiver>& d) {
    d.Field("onSwipeLeft", &SwipeEventReceiver::onSwipeLeft);
    d.Field("onSwipeRight", &SwipeEventReceiver::onSwipeRight);
    d.Field("onSwipeUp", &SwipeEventReceiver::onSwipeUp);
    d.Field("onSwipeDown", &SwipeEventReceiver::onSwipeDown);
    d.Operation("HandleSwipe", &SwipeEventReceiver::HandleSwipe);
}

void SwipeEventReceiver::HandleSwipe(SwipeDirection direction) {
    switch (direction) {
    case SwipeDirection::UP: return onSwipeUp.Raise();
    case SwipeDirection::DOWN: return onSwipeDown.Raise();
    case SwipeDirection::LEFT: return onSwipeLeft.Raise();
    case SwipeDirection::RIGHT: return onSwipeRight.Raise();
    // A diagonal swipe belongs to none of the four events and is dropped.
    case SwipeDirection::DIAGONAL: return;
    }
}

void LongPressEventTrigger::Describe(Description<LongPressEventTrigger>& d) {
    d.Field("durationThreshold", &LongPressEventTrigger::durationThreshold);
    d.Field("mobileOnly", &LongPressEventTrigger::mobileOnly);
    d.Field("cancelOnPointerClick", &LongPressEventTrigger::cancelOnPointerClick);
    d.Field("cancelOnPointerExit", &LongPressEventTrigger::cancelOnPointerExit);
    d.Field("onLongPress", &LongPressEventTrigger::onLongPress);
    d.Field("onCancel", &LongPressEventTrigger::onCancel);
    d.Operation("Cancel", &LongPressEventTrigger::Cancel);
}

void LongPressEventTrigger::Cancel() {
    // The platform condition is the same as for onLongPress, so where mobileOnly mutes the one it
    // mutes the other.
    if (Game::IsMobile || !mobileOnly) onCancel.Raise();
    longPressTriggered = false;
}

void LongPressEventTrigger::OnPointerDown(PointerEvent&) {
    // Raises onCancel on each new press, whether or not a long press came before it, so listeners
    // must cope with a cancel that has nothing to end.
    if (cancelOnPointerClick) Cancel();
    timePressStarted = Time::time;
    isPointerDown = true;
    longPressTriggered = false;
}

void LongPressEventTrigger::OnPointerExit(PointerEvent&) {
    // OnPointerUp leaves longPressTriggered set, so a long press that has fired is still cancelled
    // when the pointer leaves after the release.
    if (longPressTriggered && cancelOnPointerExit) Cancel();
    isPointerDown = false;
}

void LongPressEventTrigger::OnUpdate() {
    if (!isPointerDown || longPressTriggered || Time::time - timePressStarted <= durationThreshold) return;
    // Set on every platform, even where the event is muted, so the press is dealt with once and
    // the following frames return early.
    longPressTriggered = true;
    if (Game::IsMobile || !mobileOnly) onLongPress.Raise();
}

void ButtonLongPress::Describe(Description<ButtonLongPress>& d) {
    d.Field("longPressTime", &ButtonLongPress::longPressTime);
    d.Field("longPressEvent", &ButtonLongPress::longPressEvent);
}

void ButtonLongPress::OnUpdate() {
    // The time grows only while pressedTime holds a value, which is from OnPointerDown until the
    // release, the exit or the reset below. That reset is what limits the event to one per press.
    if (!pressedTime || (*pressedTime += Time::unscaledDeltaTime) <= longPressTime) return;
    pressedTime.reset();
    // Done before the event, so a listener that wants the button usable again can set it back.
    GetComponent<Button>()->interactable = false;
    longPressEvent.Raise();
}

void ButtonDoubleClick::Describe(Description<ButtonDoubleClick>& d) {
    d.Field("clickTime", &ButtonDoubleClick::clickTime);
    d.Field("doubleClickEvent", &ButtonDoubleClick::doubleClickEvent);
}

void ButtonDoubleClick::OnPointerClick(PointerEvent&) {
    // A click that comes too late becomes the first of a new pair. With clickTime 0.5, clicks at
    // 1.0, 1.8 and 2.1 fire once, at 2.1.
    if (!firstClickTime || Time::realTime - *firstClickTime > clickTime) {
        firstClickTime = Time::realTime;
        return;
    }
    // Forgets the pair, so a quick third click starts over and doesn't fire again.
    firstClickTime.reset();
    doubleClickEvent.Raise();
}

void PointerClickEvent::Describe(Description<PointerClickEvent>& d) {
    d.Field("onPointerClick", &PointerClickEvent::onPointerClick);
}

void ScrollThresholdEventTrigger::Describe(Description<ScrollThresholdEventTrigger>& d) {
    d.Field("scrollThreshold", &ScrollThresholdEventTrigger::scrollThreshold);
    d.Field("horizontal", &ScrollThresholdEventTrigger::horizontal);
    d.Field("mobileOnly", &ScrollThresholdEventTrigger::mobileOnly);
    d.Field("onScrollOverThreshold", &ScrollThresholdEventTrigger::onScrollOverThreshold);
}

void ScrollThresholdEventTrigger::OnEnable() {
    // Where the component isn't meant to act, rect stays null, and that alone keeps OnEnable and
    // OnDisable from touching the scroll view.
    rect = Game::IsMobile || !mobileOnly ? GetComponent<ScrollView>() : nullptr;
    if (rect) rect->onValueChanged.Add(this, &ScrollThresholdEventTrigger::OnScrolled);
}

void ScrollThresholdEventTrigger::OnDisable() {
    if (rect) rect->onValueChanged.RemoveAll(this);
}

void ScrollThresholdEventTrigger::OnScrolled(Vec2 position) {
    const float scroll = horizontal ? position.x : position.y;
    // Measured from the place of the last event, not from the last change, so small steps add up.
    // With a threshold of 0.1 and the last event at 0.5, moving to 0.55 does nothing and going on
    // to 0.62 fires.
    if (std::abs(scroll - prevScroll) <= scrollThreshold) return;
    prevScroll = scroll;
    onScrollOverThreshold.Raise();
}

void TimedEvent::TimedEventItem::Describe(Description<TimedEventItem>& d) {
    d.Field("delay", &TimedEventItem::delay);
    d.Field("eventItem", &TimedEventItem::eventItem);
}

void TimedEvent::Describe(Description<TimedEvent>& d) {
    d.Field("calls", &TimedEvent::calls);
    d.Operation("Invoke", &TimedEvent::Invoke);
}

Routine TimedEvent::Sequence() {
    for (size_t i = 0; i < calls.size(); ++i) {
        co_await Seconds(calls[i].delay);
        // The list may have changed during the wait, so the index is checked again; at throws if
        // the entry is gone.
        calls.at(i).eventItem.Raise();
    }
}

}
