#pragma once

#include "engine/base/Enum.h"
#include "engine/canvas/widgets/Selectable.h"

namespace WendraGame {

WENDRA_ENUM(SlideDirection, int, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

/// What sliders and scroll bars share: a handle that moves along its parent's rectangle.
class SlidingControl : public Selectable, public DragHandler {
public:
    Ref<RectTransform> handle;
    SlideDirection direction = SlideDirection::LeftToRight;
    /// Raised at once by a change, also one made from code.
    Event<float> onValueChanged;

    static void Describe(Description<SlidingControl>& d);

    void OnPointerDown(PointerEvent& event) override;
    void OnDragPrepared(PointerEvent& event) override { event.useDragThreshold = false; }
    void OnDrag(PointerEvent& event) override;
    void OnMove(Vec2 towards) override;

protected:
    /// The rectangle that the handle moves along.
    virtual Ref<RectTransform> Track() const;
    /// The handle's middle as a fraction of the track.
    virtual float HandleCenter() const = 0;
    virtual void MoveHandleTo(float center) = 0;
    /// One step of the arrow keys; `sign` is 1 or -1.
    virtual void Nudge(float sign) = 0;
    virtual void Show() = 0;

    /// Anchors a part between two fractions of its parent, counted in the control's direction.
    void Span(RectTransform& part, float from, float to) const;

    void OnEnable() override;
    void OnLateUpdate() override;

private:
    Axis SlideAxis() const { return direction < SlideDirection::BottomToTop ? HORIZONTAL : VERTICAL; }
    bool IsReversed() const;
    float FractionAt(Vec2 screenPoint) const;

    float grabOffset = 0;
};

class Slider : public SlidingControl {
public:
    /// Stretched from the start of its parent to the value.
    Ref<RectTransform> fill;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    static void Describe(Description<Slider>& d);

    float Value() const { return Limited(value); }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    /// From 0 at `minValue` to 1 at `maxValue`.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

protected:
    Ref<RectTransform> Track() const override;
    float HandleCenter() const override { return NormalizedValue(); }
    void MoveHandleTo(float center) override { SetNormalizedValue(center); }
    void Nudge(float sign) override;
    void Show() override;

private:
    float Limited(float wanted) const;

    float value = 0;
};

class Scrollbar : public SlidingControl {
public:
    /// The handle's length as a fraction of the track.
    float size = 0.2f;

    static void Describe(Description<Scrollbar>& d);

    /// From 0 to 1.
    float Value() const { return value; }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);

protected:
    float HandleCenter() const override;
    void MoveHandleTo(float center) override;
    void Nudge(float sign) override;
    void Show() override;

private:
    float value = 0;
};

}
