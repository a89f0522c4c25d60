/*
 * Turns the figure about its y axis as the pointer drags sideways, and lets the auto rotator run
 * only while it is switched on and no drag is under way.
 */
#include "avatar/motion/AvatarDragRotation.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(AvatarDragRotation);

void AvatarDragRotation::Describe(Description<AvatarDragRotation>& d) {
    d.Field("avatarTransform", &AvatarDragRotation::avatarTransform);
    d.Field("autoRotator", &AvatarDragRotation::autoRotator);
    d.Field("autorotationEnabled", &AvatarDragRotation::autorotationEnabled);
}

void AvatarDragRotation::OnDrag(PointerEvent& event) {
    constexpr float DEGREES_PER_PIXEL = -0.5f;
    // A delta.x of 100 turns the figure by -50 degrees.
    avatarTransform->Rotate({0, event.delta.x * DEGREES_PER_PIXEL, 0});
}

void AvatarDragRotation::OnPointerClick(PointerEvent&) {
    if (dragging) return;
    autorotationEnabled = !autorotationEnabled;
    // No drag is on at this point; the call is made to pass the flipped switch on to the rotator.
    SetDragging(false);
}

void AvatarDragRotation::SetDragging(bool value) {
    dragging = value;
    if (autoRotator) autoRotator->SetEnabled(autorotationEnabled && !dragging);
}

}
