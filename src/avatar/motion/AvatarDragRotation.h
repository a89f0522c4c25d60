#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace WendraGame {

/// Lets the child turn a figure by dragging, and start or stop its spinning with a click.
class AvatarDragRotation : public Component, public DragHandler, public ClickHandler {
public:
    static void Describe(Description<AvatarDragRotation>& d);

    void OnBeginDrag(PointerEvent& event) override { SetDragging(true); }
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override { SetDragging(false); }
    void OnPointerClick(PointerEvent& event) override;

private:
    void SetDragging(bool value);

    Ref<Transform> avatarTransform;
    /// Spins the figure while it is enabled.
    Ref<Component> autoRotator;
    bool dragging = false;
    bool autorotationEnabled = true;
};

}
