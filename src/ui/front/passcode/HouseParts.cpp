/*
 * Handles the pointer for the two ends of the house puzzle: pictures on the side bar and rooms
 * that show them. A drag starts at either one, asks the dialog to take the picture, and moves a
 * single impostor; a room's OnDrop then fills the slot, and the OnEndDrag of the part where the
 * drag began closes it. The drop has to come before the end, because EndDrag reads WasPlacedInRoom
 * to tell a placed picture from a discarded one. Clicking a picture and then a room does the same
 * without a drag. The dialog holds the state that decides which of these is allowed.
 */
#include "ui/front/passcode/HouseParts.h"

#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/front/passcode/HousePassCodeDialog.h"

namespace WendraGame {

using HouseDialogState = HousePassCodeDialog::HouseDialogState;

WENDRA_COMPONENT(HouseDraggableObject);
WENDRA_COMPONENT(HouseRoomRegion);

void HouseItem::Describe(Description<HouseItem>& d) {
    d.Field("id", &HouseItem::id);
    d.Field("sprite", &HouseItem::sprite);
    d.Field("letterColor", &HouseItem::letterColor);
}

std::string HouseItem::LetterText() const {
    const std::string key = std::string(HOUSE_ITEM_TRANSLATION_KEY) + id;
    const std::string_view sheet = HousePassCodeDialog::SHEET;
    // Without a translation the id supplies the letter: "tree" gives "t".
    return Text::Truncate(Language::Has(key, sheet) ? Language::Get(key, sheet) : id, 1);
}

void HouseItemCollection::Describe(Description<HouseItemCollection>& d) {
    d.Field("items", &HouseItemCollection::items);
}

void HouseDraggableObject::Describe(Description<HouseDraggableObject>& d) {
    d.Field("image", &HouseDraggableObject::image);
    d.Field("highlight", &HouseDraggableObject::highlight);
    d.Field("text", &HouseDraggableObject::text);
    d.Field("button", &HouseDraggableObject::button);
}

int HouseDraggableObject::Index() const {
    // The side bar's child 0 is the model that the pictures are cloned from, so they count from 1.
    // Reordering the children would change the meaning of a code.
    return sceneObject->SiblingIndex();
}

void HouseDraggableObject::SetHighlighted(bool highlighted) {
    highlight->sceneObject->SetActive(highlighted);
}

void HouseDraggableObject::SetLetterText(const std::string& letter, Color color) {
    if (!text) return;
    text->text = letter;
    text->color = color;
}

void HouseDraggableObject::OnPointerDown(PointerEvent& event) {
    // The point within the button where it was pressed; it keeps the picture from jumping to the
    // pointer when the drag starts.
    dragOffset = button->rectTransform->ScreenToLocal(event.position);
}

void HouseDraggableObject::OnBeginDrag(PointerEvent& event) {
    // Set before the early return, so that even a refused drag doesn't end as a click.
    event.eligibleForClick = false;
    if (House->CurrentState() == HouseDialogState::DragObject || !button->IsInteractable()) return;
    // BeginDrag releases a clicked picture and removes its highlight. If that is this same
    // picture, highlighting it earlier would be undone.
    House->BeginDrag(this, event);
    SetHighlighted(true);
    OnDrag(event);
}

void HouseDraggableObject::OnDrag(PointerEvent& event) {
    // A second finger has another pointer ID and doesn't move the impostor.
    if (House->IsDraggedBy(event)) House->UpdateDraggedImpostor(event.position, dragOffset);
}

void HouseDraggableObject::OnEndDrag(PointerEvent& event) {
    if (House->IsDraggedBy(event)) House->EndDrag();
}

void HouseRoomRegion::Describe(Description<HouseRoomRegion>& d) {
    d.Field("slotImage", &HouseRoomRegion::slotImage);
    d.Field("highlight", &HouseRoomRegion::highlight);
    d.Field("highlightColorHover", &HouseRoomRegion::highlightColorHover);
    d.Field("highlightColorNormal", &HouseRoomRegion::highlightColorNormal);
    d.Field("text", &HouseRoomRegion::text);
    d.Field("roomSound", &HouseRoomRegion::roomSound);
    d.Field("roomSoundVolume", &HouseRoomRegion::roomSoundVolume);
}

void HouseRoomRegion::OnWired() {
    house = GetComponentInParent<HousePassCodeDialog>();
}

void HouseRoomRegion::OnEnable() {
    // A room disabled under the pointer or during a drag would otherwise come back with the hover
    // colour or a stale drag.
    highlight->color = highlightColorNormal;
    isDraggingFromSlot = false;
}

void HouseRoomRegion::SetObjectInSlot(Ref<HouseDraggableObject> object) {
    // Putting in the same picture again is no change and starts no check.
    const bool changed = std::exchange(objectInSlot, object) != object;
    slotImage->sprite = object ? object->image->sprite : nullptr;
    slotImage->sceneObject->SetActive(static_cast<bool>(object));
    if (text && object && object->text) {
        text->text = object->text->text;
        text->color = object->text->color;
    }
    if (text) text->sceneObject->SetActive(static_cast<bool>(object));
    // Comes last, since the dialog reads the rooms' slots to build its code.
    if (changed && object) house->RoomChanged(true);
}

Vec3 HouseRoomRegion::SlotPosition() const {
    return slotImage->transform->Position();
}

void HouseRoomRegion::SetHighlighted(bool highlighted) {
    highlight->sceneObject->SetActive(highlighted);
}

void HouseRoomRegion::PlayRoomSound() {
    // A sound still running isn't restarted: one of 2 seconds started at 10 can't start again
    // until after 12.
    if (!roomSound || (currentRoomSound && Time::realTime <= roomSoundPlayedAt + roomSound->Length())) return;
    currentRoomSound = SoundEngine::Instance()->Play(roomSound, roomSoundVolume);
    roomSoundPlayedAt = Time::realTime;
}

void HouseRoomRegion::StopRoomSound() {
    // The channel may be playing somebody else's sound by now.
    if (!currentRoomSound.isPlaying() || currentRoomSound.sourceName() != roomSound->name) return;
    // The handle is emptied as well, so the next picture can sound at once instead of waiting out
    // the clip's length.
    std::exchange(currentRoomSound, {}).Stop();
}

void HouseRoomRegion::Receive(Ref<HouseDraggableObject> object) {
    SetObjectInSlot(object);
    // Has to be set before the drag ends, or EndDrag treats the picture as thrown away.
    object->WasPlacedInRoom = true;
    house->ObjectPlaced();
    PlayRoomSound();
}

void HouseRoomRegion::OnDrop(PointerEvent& event) {
    if (house->IsDraggedBy(event)) Receive(house->DraggedObject());
}

void HouseRoomRegion::OnPointerEnter(PointerEvent&) {
    highlight->color = highlightColorHover;
}

void HouseRoomRegion::OnPointerExit(PointerEvent&) {
    highlight->color = highlightColorNormal;
}

void HouseRoomRegion::OnPointerClick(PointerEvent&) {
    if (!house->AllowInputs()) return;
    if (house->CurrentState() == HouseDialogState::ClickObject) {
        // Taking the picture also clears the dialog's hold on it. A picture already in the room is
        // replaced.
        Receive(house->ReleaseClickedObject());
        house->SetCurrentState(HouseDialogState::Idle);
    } else if (house->CurrentState() == HouseDialogState::Idle && objectInSlot) {
        // The slot is emptied first: UpdateCurrentState then sees the free room, and ObjectRemoved
        // checks the code without this picture. Taking out a surplus picture can thus complete the
        // code.
        SetObjectInSlot(nullptr);
        house->UpdateCurrentState();
        house->ObjectRemoved(SlotPosition(), true);
        StopRoomSound();
    }
}

void HouseRoomRegion::OnBeginDrag(PointerEvent& event) {
    event.eligibleForClick = false;
    if (house->CurrentState() == HouseDialogState::DragObject || !house->AllowInputs() || !objectInSlot) return;
    // Has to come before the slot is emptied, because it takes the picture from objectInSlot.
    house->BeginDrag(objectInSlot, event);
    SetObjectInSlot(nullptr);
    isDraggingFromSlot = true;
    StopRoomSound();
    OnDrag(event);
}

void HouseRoomRegion::OnDrag(PointerEvent& event) {
    // No offset: the press was on the room, not on the side bar's button, so the picture sits at
    // the pointer itself.
    if (isDraggingFromSlot && house->IsDraggedBy(event)) house->UpdateDraggedImpostor(event.position, {});
}

void HouseRoomRegion::OnEndDrag(PointerEvent& event) {
    if (!isDraggingFromSlot || !house->IsDraggedBy(event)) return;
    isDraggingFromSlot = false;
    house->EndDrag();
}

}
