/*
 * Turns pointer events into either a button press or a move of the button, with `dragON` deciding
 * which. OnBeginDrag sets the flag and the grab offset, OnDrag uses them, and OnEndDrag clears the
 * flag before it raises the drop event.
 */
#include "economy/inventory/DraggableButton.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

WENDRA_COMPONENT(DraggableButton);

void DraggableButton::Describe(Description<DraggableButton>& d) {
    d.Base<Button>();
    d.Field("rectParent", &DraggableButton::rectParent);
    d.Field("dragEnabled", &DraggableButton::dragEnabled);
}

void DraggableButton::OnPointerClick(PointerEvent& event) {
    if (!dragON) Button::OnPointerClick(event);
}

void DraggableButton::OnBeginDrag(PointerEvent& event) {
    if (!dragEnabled || !IsInteractable()) return;
    if (!rectParent)
        if (const Ref<Canvas> canvas = GetComponentInParent<Canvas>()) rectParent = canvas->rectTransform;
    if (!rectParent) return;
    _onDragBegin.Raise();
    // Keeping the offset stops the button from jumping to the pointer: grabbed at (110, 50) while
    // standing at (100, 40), it stays (10, 10) behind.
    dragOffset = rectParent->ScreenToLocal(event.position) - Vec2(transform->LocalPosition());
    sceneObject->SetAsLastSibling();
    dragON = true;
}

void DraggableButton::OnDrag(PointerEvent& event) {
    if (!dragON || !rectParent) return;
    transform->SetLocalPosition(Vec3(rectParent->ScreenToLocal(event.position) - dragOffset, 0));
}

void DraggableButton::OnEndDrag(PointerEvent& event) {
    if (!dragON) return;
    dragON = false;
    _onDrop.Raise();
}

}
