/*
 * Turns presses, drags and arrow keys into a value, and the value into anchors. A pointer position
 * becomes a fraction of the track, then MoveHandleTo hands it to the subclass, whose setter limits
 * it, redraws and raises onValueChanged if the value changed. Show runs again in each late update,
 * which is how fields without a setter, such as the direction or the range, reach the screen.
 */
#include "engine/canvas/widgets/Slider.h"

#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

/// How much of the whole range an arrow key moves.
constexpr float KEY_STEP = 0.1f;

}

void SlidingControl::Describe(Description<SlidingControl>& d) {
    d.Base<Selectable>();
    d.Field("handle", &SlidingControl::handle);
    d.Field("direction", &SlidingControl::direction);
    d.Field("onValueChanged", &SlidingControl::onValueChanged);
}

void SlidingControl::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void SlidingControl::OnLateUpdate() {
    Selectable::OnLateUpdate();
    Show();
}

Ref<RectTransform> SlidingControl::Track() const {
    return handle ? handle->ParentRect() : rectTransform;
}

bool SlidingControl::IsReversed() const {
    return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
}

// Not limited to 0..1, since a drag may leave the track; the setters clamp later. On a track 200
// wide, a point 50 from its minimum gives 0.25, or 0.75 when reversed.
float SlidingControl::FractionAt(Vec2 screenPoint) const {
    const Ref<RectTransform> track = Track();
    const Rect box = track->LocalRect();
    const Axis axis = SlideAxis();
    // A track without length would divide by zero, so the handle's present middle stands in.
    if (box.Size()[axis] <= 0) return HandleCenter();
    const float fraction = (track->ScreenToLocal(screenPoint) - box.Min())[axis] / box.Size()[axis];
    return IsReversed() ? 1 - fraction : fraction;
}

void SlidingControl::Span(RectTransform& part, float from, float to) const {
    Vec2 min = part.AnchorMin();
    Vec2 max = part.AnchorMax();
    // Reversing mirrors the span and swaps its ends, keeping min below max: 0 to 0.3 becomes 0.7
    // to 1. The anchors of the other axis stay as they are.
    min[SlideAxis()] = IsReversed() ? 1 - to : from;
    max[SlideAxis()] = IsReversed() ? 1 - from : to;
    if (min != part.AnchorMin() || max != part.AnchorMax()) part.SetAnchors(min, max);
}

void SlidingControl::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    const bool onHandle = handle && handle->ContainsScreenPoint(event.position);
    // Keeps the handle from jumping to the pointer: grabbed at 0.53 with its middle at 0.5, it
    // keeps an offset of 0.03, so dragging to 0.63 puts the middle at 0.6. A press beside the
    // handle moves it there at once.
    grabOffset = onHandle ? FractionAt(event.position) - HandleCenter() : 0;
    if (!onHandle) OnDrag(event);
}

void SlidingControl::OnDrag(PointerEvent& event) {
    if (IsUsable()) MoveHandleTo(FractionAt(event.position) - grabOffset);
}

void SlidingControl::OnMove(Vec2 towards) {
    const float sign = towards[SlideAxis()];
    // An arrow across the track still navigates to other widgets.
    if (sign == 0 || !IsUsable())
        Selectable::OnMove(towards);
    else
        Nudge(IsReversed() ? -sign : sign);
}

WENDRA_COMPONENT(Slider);

void Slider::Describe(Description<Slider>& d) {
    d.Base<SlidingControl>();
    d.Field("fill", &Slider::fill);
    d.Field("minValue", &Slider::minValue);
    d.Field("maxValue", &Slider::maxValue);
    d.Field("wholeNumbers", &Slider::wholeNumbers);
    d.Field("value", &Slider::value);
    d.Operation("SetValue", &Slider::SetValue);
}

float Slider::Limited(float wanted) const {
    const float inRange = std::isnan(wanted) ? minValue : Math::Clamp(wanted, minValue, maxValue);
    return wholeNumbers ? Math::Round(inRange) : inRange;
}

void Slider::SetValue(float newValue) {
    // Compared in limited form: with 5 stored and a maximum of 1, SetValue(1) raises nothing,
    // because Value() was already 1.
    const float before = Value();
    SetValueWithoutNotify(newValue);
    if (value != before) onValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Limited(newValue);
    Show();
}

float Slider::NormalizedValue() const {
    return Math::InverseLerp(minValue, maxValue, Value());
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Math::Lerp(minValue, maxValue, fraction));
}

Ref<RectTransform> Slider::Track() const {
    return !handle && fill ? fill->ParentRect() : SlidingControl::Track();
}

void Slider::Nudge(float sign) {
    // Without whole numbers, a range of 0 to 50 moves by 5.
    SetValue(Value() + sign * (wholeNumbers ? 1 : KEY_STEP * (maxValue - minValue)));
}

void Slider::Show() {
    const float fraction = NormalizedValue();
    if (fill) Span(*fill, 0, fraction);
    if (handle) Span(*handle, fraction, fraction);
}

WENDRA_COMPONENT(Scrollbar);

void Scrollbar::Describe(Description<Scrollbar>& d) {
    d.Base<SlidingControl>();
    d.Field("size", &Scrollbar::size);
    d.Field("value", &Scrollbar::value);
}

void Scrollbar::SetValue(float newValue) {
    const float before = value;
    SetValueWithoutNotify(newValue);
    if (value != before) onValueChanged.Raise(value);
}

void Scrollbar::SetValueWithoutNotify(float newValue) {
    value = Math::Clamp01(newValue);
    Show();
}

float Scrollbar::HandleCenter() const {
    // The middle stays half a handle away from either end: with size 0.2, values 0 and 1 give 0.1
    // and 0.9.
    return value * (1 - size) + size / 2;
}

void Scrollbar::MoveHandleTo(float center) {
    // The inverse of HandleCenter: with size 0.2, a middle at 0.7 gives 0.75. A handle that fills
    // the track has no room to move, and would divide by zero.
    if (size < 1) SetValue((center - size / 2) / (1 - size));
}

void Scrollbar::Nudge(float sign) {
    SetValue(value + sign * KEY_STEP);
}

void Scrollbar::Show() {
    if (handle) Span(*handle, HandleCenter() - size / 2, HandleCenter() + size / 2);
}

}
