/*
 * Ties a place in the word to the block it holds. Attaching a block enables the component and with
 * it the collider, and detaching disables both. A click on a filled slot goes to the game's
 * `FreeSlot`, which detaches the block here in turn.
 */
#include "ingame/games/writing/Slot.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Description.h"
#include "ingame/games/writing/BaseWritingGame.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame {

WENDRA_COMPONENT(Slot);

void Slot::OnStart() {
    gameModule = GameModule::FindModule<BaseWritingGame>();
    EventDispatcher::AddEventListener<MouseClickedEvent>(sceneObject, this, &Slot::SlotClicked);
}

void Slot::SetAttachedBlock(Ref<WordFormingItem> block) {
    attachedBlock = block;
    SetEnabled(static_cast<bool>(block));
}

bool Slot::ShowBackground() const {
    return GetComponent<Renderer>()->IsActiveAndEnabled();
}

// Switches the renderer alone, so the slot's picture does not depend on whether the slot holds a
// block.
void Slot::SetShowBackground(bool value) {
    GetComponent<Renderer>()->SetEnabled(value);
}

bool Slot::Surrounds(Vec2 point) const {
    const Bounds bounds = GetComponent<Renderer>()->WorldBounds();
    return point.x > bounds.Min().x && point.x < bounds.Max().x && point.y > bounds.Min().y && point.y < bounds.Max().y;
}

void Slot::SetColliderEnabled(bool value) {
    if (const Ref<Collider2D> collider = GetComponent<Collider2D>()) collider->SetEnabled(value);
}

void Slot::SlotClicked() {
    if (gameModule->AllowInteraction && attachedBlock) gameModule->FreeSlot(attachedBlock);
}

}
