/*
 * Moves and turns one card from the per-frame calls of UpdateCard. Pointer events and ResetOffset
 * set targetOffset, which UpdateCard eases the visuals towards, while an animated SetExposed
 * starts a timer that UpdateCard advances, swapping the shown side around the middle. Without a
 * VisualsTransform the card neither moves nor finishes a turn.
 */
#include "ingame/games/memorygame/MemoryGameItemObject.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/games/memorygame/MemoryGame.h"

namespace WendraGame {

WENDRA_COMPONENT(MemoryGameItemObject);

void MemoryGameItemObject::Describe(Description<MemoryGameItemObject>& d) {
    d.Base<UITrialObject>();
    d.Field("flipAnimCurve", &MemoryGameItemObject::flipAnimCurve);
}

void MemoryGameItemObject::OnStart() {
    targetOffset = Offset;
}

void MemoryGameItemObject::SetExposed(bool exposed, bool animate) {
    // Changes at once, before the turn is seen, so CanLift already refuses a card that is still
    // turning up.
    Exposed = exposed;
    if (!exposed) ResetOffset();
    if (animate)
        StartFlip();
    else
        SetContentExposed(exposed);
}

void MemoryGameItemObject::StartFlip() {
    flipTimer = 0;
    flipping = true;
    flipped = false;
}

void MemoryGameItemObject::SetContentExposed(bool val) {
    if (text) text->SetEnabled(val);
    if (itemImage) itemImage->SetEnabled(val);
    if (itemBackground && Game) itemBackground->sprite = val ? Game->cardExposed : Game->cardBackground;
}

void MemoryGameItemObject::ResetOffset() {
    targetOffset = Offset;
    vel = Vec2(0);
}

bool MemoryGameItemObject::CanLift() const {
    return !Exposed && selectable && selectable->IsInteractable();
}

void MemoryGameItemObject::OnPointerEnter(PointerEvent&) {
    if (!CanLift()) return;
    targetOffset = Offset + Vec2(0, HOVER_LIFT);
    vel = Vec2(0);
}

void MemoryGameItemObject::OnPointerExit(PointerEvent&) {
    if (CanLift()) ResetOffset();
}

void MemoryGameItemObject::UpdateCard(float deltaTime) {
    if (!VisualsTransform) return;
    const Vec2 at = VisualsTransform->AnchoredPosition();
    VisualsTransform->SetAnchoredPosition(Math::SmoothDamp(at, targetOffset, vel, SMOOTH_TIME, deltaTime));
    if (!flipping) return;

    // Tested before the timer advances, so the side changes on the frame after the one that
    // reached the half.
    if (!flipped && flipTimer >= 0.5f) {
        SetContentExposed(Exposed);
        flipped = true;
    }
    flipTimer += deltaTime * FLIP_SPEED;
    if (flipTimer >= 1) {
        flipping = false;
        VisualsTransform->transform->SetLocalScale(Vec3(1));
        // A long frame can jump past the half: 0.2 s takes the timer from 0 to 1.2, so the turn
        // ends with the side not yet changed, and it changes here.
        if (!flipped) SetContentExposed(Exposed);
    } else {
        VisualsTransform->transform->SetLocalScale(Vec3(flipAnimCurve.Evaluate(flipTimer), 1, 1));
    }
}

void MemoryGameItemObject::ResetTrialObject() {
    flipping = false;
    flipped = false;
    flipTimer = 0;
    Exposed = false;
    if (VisualsTransform) VisualsTransform->transform->SetLocalScale(Vec3(1));
    // The end of a trial fades its cards out; a card dealt again comes back whole.
    if (const Ref<CanvasGroup> group = GetComponent<CanvasGroup>()) group->alpha = 1;
    UITrialObject::ResetTrialObject();
}

}
