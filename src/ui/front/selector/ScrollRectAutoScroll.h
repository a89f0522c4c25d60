#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class ScrollView;

/// Makes a horizontal scroll view glide to, and come to rest on, one of its items. The items are the active children
/// of the content, evenly spaced, with room at both ends for the first and the last to reach the centre.
class ScrollRectAutoScroll : public Component, public DragHandler, public ScrollHandler, public ClickHandler {
public:
    enum class ScrollType { linear, nonlinear, velocity };

    static void Describe(Description<ScrollRectAutoScroll>& d);

    /// How far content coasts from that speed.
    static float CalculateElapsedDistance(float startVelocity, float decelerationRate);

    bool Stopped() const;
    int GetCenterIndex() const;
    void ScrollToTarget(int index);
    void SkipToTarget(int index);

    /// As it would be on a screen 768 pixels high.
    float GetScrollSpeedNormalized() const;
    /// The view's position, from 0 to 1, with that item in the centre.
    float GetNormalizedPos(int index) const;
    int GetClosestVisibleIndex(float position) const;
    /// Counts the items again. It follows a change of the content's size by itself, while the content is shown.
    void ContentDimensionsChanged();

    void OnBeginDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnScroll(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;

private:
    /// A glide between two positions; it runs while `totalTime` is above 0.
    struct AutoScroll {
        float start = 0;
        float target = 0;
        float totalTime = 0;
        ScrollType scrollType = ScrollType::nonlinear;
        float startVelocity = 0;
        float elapsedTime = 0;
    };

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override { dragging = false; }

    float Position() const;
    float Velocity() const;
    float ScrollableWidth() const;
    void GlideByVelocity();
    void GlideByTime();
    void EndAutoScroll();
    void CheckAutoSnap();

    Ref<ScrollView> scrollRect;
    AutoScroll autoScroll;
    /// -1 from the start of a drag until the view rests again.
    int selectedIndex = 0;
    int visibleContentCount = 0;
    float smoothedDragSpeed = 0;
    bool dragging = false;
    int dragStartIndex = 0;
    /// The view is coasting after a fast swipe.
    bool mustSnap = false;
    int lastCenter = -1;
};

}
