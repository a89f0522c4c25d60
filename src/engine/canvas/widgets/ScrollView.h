#pragma once

#include "engine/base/Enum.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/PointerEvent.h"

namespace WendraGame {

class Scrollbar;

/// What happens at the content's ends: nothing, it springs back, or it stops dead.
WENDRA_ENUM(ScrollMovement, int, Unrestricted, Elastic, Clamped);

/// Moves its content behind a viewport by drag, wheel and scroll bars. The viewport wants a Mask and a graphic.
class ScrollView : public Component, public DragHandler, public ScrollHandler {
public:
    Ref<RectTransform> content;
    /// Its own rectangle unless another is named.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Elastic;
    /// Seconds that springing back takes, roughly.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The share of its speed that coasting content keeps after a second.
    float decelerationRate = 0.135f;
    /// Canvas units for a notch of the wheel.
    float scrollSensitivity = 60;
    /// Each hides while the content fits.
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;

    /// The content's speed in canvas units a second; may be written.
    Vec2 velocity;
    /// Raised with the normalized position, at once when that is set and otherwise in the frame the content moves.
    Event<Vec2> onValueChanged;

    static void Describe(Description<ScrollView>& d);

    /// 0 with the content's left or bottom edge in view, 1 with its right or top edge; beyond that when overscrolled.
    Vec2 NormalizedPosition() const;
    float HorizontalPosition() const { return NormalizedPosition().x; }
    float VerticalPosition() const { return NormalizedPosition().y; }
    void SetNormalizedPosition(Vec2 value);
    void SetHorizontalPosition(float value) { SetPosition(HORIZONTAL, value); }
    void SetVerticalPosition(float value) { SetPosition(VERTICAL, value); }
    /// Scrolls as little as brings a descendant of the content into view.
    void Reveal(const RectTransform& item);
    void StopMovement() { velocity = {}; }

    void OnDragPrepared(PointerEvent& event) override { StopMovement(); }
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnScroll(PointerEvent& event) override;

protected:
    void OnWired() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    Rect InViewport(const RectTransform& rect) const;
    Rect ContentBox() const;
    Vec2 Overshoot(Vec2 shift = {}) const;
    Vec2 FreeAxes() const { return Vec2(horizontal, vertical); }
    void MoveContent(Vec2 shift);
    void SetPosition(Axis axis, float value);
    void Coast(float seconds);
    void UpdateScrollbar(Ref<Scrollbar> bar, Axis axis);
    void ReportMove();

    bool laidOut = false;
    std::optional<int> draggingPointer;
    Vec2 dragStartPoint;
    Vec2 dragStartPosition;
    Vec2 lastFramePosition;
    Vec2 reportedPosition;
};

}
