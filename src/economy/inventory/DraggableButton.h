#pragma once

#include "engine/canvas/widgets/Button.h"

namespace WendraGame {

class RectTransform;

/// A button that can also be dragged about a rectangle of the canvas: a tap that is no drag presses it, and a drag
/// moves it, on top of its siblings, and tells when it begins and when it is dropped.
class DraggableButton : public Button, public DragHandler {
public:
    static void Describe(Description<DraggableButton>& d);

    Event<>& OnDrop() { return _onDrop; }
    Event<>& OnDragBegin() { return _onDragBegin; }
    bool IsDragging() const { return dragON; }

    void OnPointerClick(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

    /// The rectangle the drag is measured in, and moves the button in; the canvas's own when none is set.
    Ref<RectTransform> rectParent;
    bool dragEnabled = true;

private:
    bool dragON = false;
    Vec2 dragOffset{0};
    Event<> _onDrop;
    Event<> _onDragBegin;
};

}
