#pragma once

#include "engine/base/Enum.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class ScrollView;

WENDRA_ENUM(SwipeDirection, int32_t, DIAGONAL, UP, DOWN, LEFT, RIGHT);

/// Reports a quick drag once, and keeps it from also being a click.
class SwipeEventTrigger : public Component, public DragHandler {
public:
    static constexpr float SWIPE_TIME = 0.33f;

    static void Describe(Description<SwipeEventTrigger>& d);

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent&) override { swiping = false; }

    /// With the movement as a unit vector.
    Event<SwipeDirection, Vec2> onSwipe;
    /// As a share of the screen's longer side.
    float swipeThreshold = 0.1f;

private:
    Vec2 startPos;
    double startTime = 0;
    bool swiping = false;
};

/// Splits a trigger's swipes by direction.
class SwipeEventReceiver : public Component {
public:
    static void Describe(Description<SwipeEventReceiver>& d);

    void HandleSwipe(SwipeDirection direction);

    Event<> onSwipeLeft, onSwipeRight, onSwipeUp, onSwipeDown;
};

/// A press that lasts, in game time.
class LongPressEventTrigger : public Component, public PressHandler, public HoverHandler {
public:
    static void Describe(Description<LongPressEventTrigger>& d);

    void Cancel();
    void OnPointerDown(PointerEvent&) override;
    void OnPointerUp(PointerEvent&) override { isPointerDown = false; }
    void OnPointerExit(PointerEvent&) override;

    float durationThreshold = 1;
    bool mobileOnly = false;
    bool cancelOnPointerClick = true;
    bool cancelOnPointerExit = true;
    Event<> onLongPress, onCancel;

private:
    void OnUpdate() override;

    bool isPointerDown = false;
    bool longPressTriggered = false;
    double timePressStarted = 0;
};

/// A press that lasts, in real time. It leaves the button non-interactable, so that the release is no click.
class ButtonLongPress : public Component, public PressHandler, public HoverHandler {
public:
    static void Describe(Description<ButtonLongPress>& d);

    void ClearListeners() { longPressEvent.Clear(); }
    void OnPointerDown(PointerEvent&) override { pressedTime = 0; }
    void OnPointerUp(PointerEvent&) override { pressedTime.reset(); }
    void OnPointerExit(PointerEvent&) override { pressedTime.reset(); }

    float longPressTime = 1.5f;
    Event<> longPressEvent;

private:
    void OnUpdate() override;

    std::optional<float> pressedTime;
};

class ButtonDoubleClick : public Component, public ClickHandler {
public:
    static void Describe(Description<ButtonDoubleClick>& d);

    void OnPointerClick(PointerEvent&) override;

    /// Real seconds between the two clicks, at most.
    float clickTime = 0.5f;
    Event<> doubleClickEvent;

private:
    std::optional<double> firstClickTime;
};

/// Passes on each click with its place in a run of clicks.
class PointerClickEvent : public Component, public ClickHandler {
public:
    static void Describe(Description<PointerClickEvent>& d);

    void OnPointerClick(PointerEvent& event) override { onPointerClick.Raise(event.clickCount); }

    Event<int> onPointerClick;
};

/// Fires whenever the scroll view on its object has moved far enough since it last did.
class ScrollThresholdEventTrigger : public Component {
public:
    static void Describe(Description<ScrollThresholdEventTrigger>& d);

    /// In normalised position.
    float scrollThreshold = 0;
    bool horizontal = false;
    bool mobileOnly = false;
    Event<> onScrollOverThreshold;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnScrolled(Vec2 position);

    Ref<ScrollView> rect;
    float prevScroll = 0;
};

/// Raises a series of events, each some game time after the one before.
class TimedEvent : public Component {
public:
    struct TimedEventItem {
        static void Describe(Description<TimedEventItem>& d);

        float delay = 0;
        Event<> eventItem;
    };

    static void Describe(Description<TimedEvent>& d);

    void Invoke() { StartRoutine(Sequence()); }

    std::vector<TimedEventItem> calls;

private:
    Routine Sequence();
};

}
