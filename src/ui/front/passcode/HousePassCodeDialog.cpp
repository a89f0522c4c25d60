/*
 * Runs a pass code made of pictures in rooms, either to set a code or to verify one. Each room
 * adds one digit, the side bar place of its picture or 0 when empty, behind a short head. Placing
 * or removing a picture reaches RoomChanged, which compares the whole code when verifying and
 * starts CodeRecognised on a match; there is no confirming step. currentState separates idle, a
 * clicked picture and a drag, and the pictures and rooms ask it before they act. While verifying,
 * the forgot button appears after a delay or after many placements.
 */
#include "ui/front/passcode/HousePassCodeDialog.h"

#include "core/ResourceList.h"
#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/instructions/SoundInstructor.h"

#include <set>

namespace WendraGame {
namespace {

// GetPassCodeBuilder must supply exactly this many characters, because GetSlotAssignment skips
// them to find the first room's digit.
constexpr size_t HEAD_LENGTH = 2;
constexpr size_t CODE_LENGTH = HEAD_LENGTH + 6;
// Bounds the search for an unused letter, which could otherwise go on for ever when the remaining
// items share their initials with those drawn.
constexpr int MAX_DRAWS = 100;

}

WENDRA_COMPONENT(HousePassCodeDialog);

void HousePassCodeDialog::Describe(Description<HousePassCodeDialog>& d) {
    d.Base<PINBaseMenu>();
    // SetAllowInputs uses the CanvasGroup without a null check.
    d.Requires<CanvasGroup>();
    d.Field("itemCollection", &HousePassCodeDialog::itemCollection);
    d.Field("roomRegions", &HousePassCodeDialog::roomRegions);
    d.Field("sideBar", &HousePassCodeDialog::sideBar);
    d.Field("movableImagesCount", &HousePassCodeDialog::movableImagesCount);
    d.Field("maxObjectsInHouse", &HousePassCodeDialog::maxObjectsInHouse);
    d.Field("movableImageModel", &HousePassCodeDialog::movableImageModel);
    d.Field("draggedObjectImpostor", &HousePassCodeDialog::draggedObjectImpostor);
    d.Field("waitAfterCorrectCode", &HousePassCodeDialog::waitAfterCorrectCode);
    d.Field("helpText", &HousePassCodeDialog::helpText);
    d.Field("helpTextRich", &HousePassCodeDialog::helpTextRich);
    d.Field("forgotPINButton", &HousePassCodeDialog::forgotPINButton);
    d.Field("forgotButtonTimeToAppear", &HousePassCodeDialog::forgotButtonTimeToAppear);
    d.Field("removeObjectEffect", &HousePassCodeDialog::removeObjectEffect);
    d.Field("removeObjectSound", &HousePassCodeDialog::removeObjectSound);
    d.Field("codeCorrectEffect", &HousePassCodeDialog::codeCorrectEffect);
}

int HousePassCodeDialog::GetSlotAssignment(std::string_view code, int room) {
    // In "xx302000" room 0 has place 3, room 1 is empty and room 2 has place 2. A code that is too
    // short counts as an empty house. One character for each room limits places to 9.
    return code.size() < CODE_LENGTH ? 0 : code.at(HEAD_LENGTH + room) - '0';
}

void HousePassCodeDialog::OnStart() {
    // The model is active until the first layout switches it off, so pictures laid out before the
    // start are kept.
    if (movableImageModel->sceneObject->ActiveSelf()) RandomizeImages();
}

void HousePassCodeDialog::RandomizeImages() {
    // Child 0 is the model and stays. The removal must be immediate, as the loop waits for the
    // child count to fall.
    while (sideBar->sceneObject->ChildCount() > 1)
        DestroyNow(sideBar->sceneObject->Child(1));
    movableImageModel->sceneObject->SetActive(false);

    SubtractiveRandom random = GetRandom();
    // A copy, from which drawn items are removed so that none appears twice. It needs at least
    // movableImagesCount items.
    std::vector<HouseItem> pool = itemCollection->items;
    std::set<std::string> letters;
    for (int place = 0; place < movableImagesCount; ++place) {
        int drawn = 0;
        for (int draws = 0; draws < MAX_DRAWS; ++draws) {
            drawn = random.Next(static_cast<int>(pool.size()));
            // The insertion fails for a letter already on the side bar, and another item is drawn.
            // After MAX_DRAWS failures the last one is taken despite its letter.
            if (letters.insert(pool.at(drawn).LetterText()).second) break;
        }
        AddPicture(pool[drawn]);
        pool.erase(pool.begin() + drawn);
    }
}

void HousePassCodeDialog::AddPicture(const HouseItem& item) {
    const Ref<HouseDraggableObject> picture = Clone(movableImageModel, sideBar->sceneObject);
    picture->sceneObject->name = item.id;
    picture->House = this;
    picture->image->sprite = item.sprite;
    picture->SetLetterText(item.LetterText(), item.letterColor);
    picture->button->onClick.Add(this, [this, picture] { ObjectClicked(picture); });
    // The copy is made from an inactive model, so it has to be switched on; by now its dialog,
    // sprite and letter are set.
    picture->sceneObject->SetActive(true);
}

void HousePassCodeDialog::OnShowMenu() {
    menuShownAtTime = Time::realTime;
    objectsPlacedCounter = 0;
    showForgotPINHelp = false;
    forgotPINButton->SetActive(false);
    SetDraggedObject(nullptr);
    ReleaseClickedObject();
    helpText->SetActive(dialogPurpose == DialogPurpose::SetPassCode);
    if (dialogPurpose == DialogPurpose::SetPassCode)
        LayOutPresentCode();
    else
        PrepareToVerify();
    // Must come before RoomChanged, which returns early while inputs are off when verifying.
    SetAllowInputs(true);
    RoomChanged(false);
    SetCurrentState(HouseDialogState::Idle);
}

void HousePassCodeDialog::PrepareToVerify() {
    if (const auto instruction = SoundInstructor::CreateInstruction(InstructionSound::PlayerPassCode))
        SoundEngine::Instance()->LoadAndPlay(*instruction);
    helpTextRich->text = Language::Get("housePassCodeForgotHelp", "HousePassCode");
    verifyPassCodeNumSlotsUsed = 0;
    for (int room = 0; room < std::ssize(roomRegions); ++room) {
        roomRegions[room]->SetObjectInSlot(nullptr);
        // Counts the rooms that the code fills: "xx302000" gives 2. RoomChanged and ObjectPlaced
        // measure the player's attempts against it.
        if (GetSlotAssignment(PassCodeToVerify, room) > 0) ++verifyPassCodeNumSlotsUsed;
    }
}

void HousePassCodeDialog::LayOutPresentCode() {
    for (int room = 0; room < std::ssize(roomRegions); ++room) {
        const int place = GetSlotAssignment(PassCodeToVerify, room);
        Ref<HouseDraggableObject> picture;
        // With 8 pictures a 9 is logged and its room left empty, which also keeps Child from being
        // asked for a place that isn't there.
        if (place < 0 || place > movableImagesCount)
            Log::Error("Invalid number in a house pass code: {}", place);
        else if (place > 0)
            picture = sideBar->sceneObject->Child(place)->GetComponent<HouseDraggableObject>();
        roomRegions[room]->SetObjectInSlot(picture);
    }
}

void HousePassCodeDialog::OnHideMenu() {
    // Effects whose time isn't up would otherwise remain when the dialog is hidden.
    for (const Ref<SceneObject>& effect : std::exchange(smokeEffects, {}))
        Destroy(effect);
    for (const Ref<HouseRoomRegion>& room : roomRegions)
        room->StopRoomSound();
}

void HousePassCodeDialog::OnUpdate() {
    // Both conditions must hold. With a delay of 20 seconds, enough rooms filled at 8 show the
    // button after 20, and filled at 30 on the next update.
    if (showForgotPINHelp && Time::realTime - menuShownAtTime > forgotButtonTimeToAppear) ShowForgetPINButton();
}

int HousePassCodeDialog::CountAssignedRooms() const {
    const auto isFilled = [](const Ref<HouseRoomRegion>& room) { return static_cast<bool>(room->ObjectInSlot()); };
    return static_cast<int>(std::ranges::count_if(roomRegions, isFilled));
}

std::string HousePassCodeDialog::GetPassCode() const {
    // An empty house is no code, rather than a head followed by zeros.
    if (CountAssignedRooms() == 0) return "";
    std::string code = GetPassCodeBuilder();
    // Pictures from places 3 and 2 in rooms 0 and 2 add "302000" for six rooms. The order of
    // roomRegions is therefore part of the code.
    for (const Ref<HouseRoomRegion>& room : roomRegions)
        code += std::to_string(room->ObjectInSlot() ? room->ObjectInSlot()->Index() : 0);
    return code;
}

void HousePassCodeDialog::SetAllowInputs(bool allow) {
    allowInputs = GetComponent<CanvasGroup>()->interactable = allow;
}

void HousePassCodeDialog::SetCurrentState(HouseDialogState state) {
    currentState = state;
    UpdateCurrentState();
}

void HousePassCodeDialog::UpdateCurrentState() {
    // Rooms are marked for a clicked picture as well as for a dragged one, as both are looking for
    // a room.
    SetRoomHighlights(currentState != HouseDialogState::Idle);
    // Depends on the rooms' contents, so this must run again after a slot changes even if the
    // state doesn't.
    sideBar->interactable = IsRoomForMoreObjects();
    sideBar->alpha = sideBar->interactable ? 1 : 0.55f;
}

void HousePassCodeDialog::SetRoomHighlights(bool shown) {
    for (const Ref<HouseRoomRegion>& room : roomRegions)
        room->SetHighlighted(shown);
}

void HousePassCodeDialog::SetDraggedObject(Ref<HouseDraggableObject> object) {
    draggedObject = object;
    draggedObjectImpostor->sceneObject->SetActive(static_cast<bool>(object));
    if (object) draggedObjectImpostor->sprite = object->image->sprite;
}

void HousePassCodeDialog::BeginDrag(Ref<HouseDraggableObject> object, const PointerEvent& event) {
    ReleaseClickedObject();
    // The flag may still be true from an earlier placement, and EndDrag would then miss a drop
    // outside the rooms.
    object->WasPlacedInRoom = false;
    SetDraggedObject(object);
    DragPointerID = event.pointerId;
    SetCurrentState(HouseDialogState::DragObject);
}

bool HousePassCodeDialog::IsDraggedBy(const PointerEvent& event) const {
    return currentState == HouseDialogState::DragObject && event.pointerId == DragPointerID;
}

void HousePassCodeDialog::UpdateDraggedImpostor(Vec2 screenPosition, Vec2 dragOffset) {
    // Uses the parent's coordinates, as SetLocalPosition does. A pointer at (100, 50) there with
    // an offset of (10, 5) puts the picture at (90, 45).
    const Vec2 point = draggedObjectImpostor->rectTransform->ParentRect()->ScreenToLocal(screenPosition);
    draggedObjectImpostor->transform->SetLocalPosition(Vec3(point - dragOffset, 0));
}

void HousePassCodeDialog::EndDrag() {
    // Runs while the impostor is still where the picture was let go, which is where the effect
    // appears. It also checks the code, since pulling a picture out of a room can complete it.
    if (!draggedObject->WasPlacedInRoom) ObjectRemoved(draggedObjectImpostor->transform->Position(), true);
    draggedObject->SetHighlighted(false);
    SetDraggedObject(nullptr);
    SetCurrentState(HouseDialogState::Idle);
}

void HousePassCodeDialog::ObjectClicked(Ref<HouseDraggableObject> object) {
    if (currentState == HouseDialogState::DragObject) return;
    // Clicking the held picture again just releases it and returns to idle; clicking another moves
    // the hold to that one.
    if (ReleaseClickedObject() != object) {
        ClickedObject = object;
        object->SetHighlighted(true);
    }
    SetCurrentState(ClickedObject ? HouseDialogState::ClickObject : HouseDialogState::Idle);
    SoundEngine::Instance()->PlayClickEffect();
}

Ref<HouseDraggableObject> HousePassCodeDialog::ReleaseClickedObject() {
    if (ClickedObject) ClickedObject->SetHighlighted(false);
    return std::exchange(ClickedObject, nullptr);
}

void HousePassCodeDialog::ObjectPlaced() {
    ++objectsPlacedCounter;
    // A code with 3 pictures allows 6 placements; the seventh counts as guessing and shows the
    // button without waiting for the delay.
    const bool isGuessing = objectsPlacedCounter > 2 * verifyPassCodeNumSlotsUsed;
    if (dialogPurpose == DialogPurpose::VerifyPassCode && isGuessing && allowInputs && !forgotPINButton->ActiveSelf())
        ShowForgetPINButton();
}

void HousePassCodeDialog::ObjectRemoved(Vec3 position, bool playSound) {
    StartRoutine(ShowEffect(removeObjectEffect, position, 0.5));
    if (playSound) SoundEngine::Instance()->Play(removeObjectSound);
    RoomChanged(true);
}

void HousePassCodeDialog::RoomChanged(bool needToVerify) {
    doneButton->sceneObject->SetActive(dialogPurpose == DialogPurpose::SetPassCode);
    // When setting a code there is nothing to compare. With inputs off, a recognised code is
    // already being applied, and a late change must not start that again.
    if (dialogPurpose == DialogPurpose::SetPassCode || !allowInputs) return;

    const int assigned = CountAssignedRooms();
    // The test for a filled room matters because an empty house gives an empty string, which would
    // equal an empty PassCodeToVerify.
    if (needToVerify && assigned > 0 && GetPassCode() == PassCodeToVerify)
        StartRoutine(CodeRecognised());
    else if (assigned >= verifyPassCodeNumSlotsUsed && !forgotPINButton->ActiveSelf())
        showForgotPINHelp = true;
}

void HousePassCodeDialog::ShowForgetPINButton() {
    Log::Info("Showing the forgot button..");
    forgotPINButton->SetActive(true);
    showForgotPINHelp = false;
}

Routine HousePassCodeDialog::CodeRecognised() {
    // Switched off before the wait, so that the house can't be changed between recognition and
    // Apply.
    SetAllowInputs(false);
    showForgotPINHelp = false;
    forgotPINButton->SetActive(false);
    helpText->SetActive(false);
    for (const Ref<HouseRoomRegion>& room : roomRegions)
        if (room->ObjectInSlot()) StartRoutine(ShowEffect(codeCorrectEffect, room->SlotPosition(), 1));
    co_await Seconds(waitAfterCorrectCode);
    Apply();
}

// The parameters are taken by value because they must outlive the caller while the routine is
// suspended.
Routine HousePassCodeDialog::ShowEffect(Ref<SceneObject> effect, Vec3 position, double seconds) {
    const Ref<SceneObject> copy = Clone(effect, effect->Parent());
    // Keeps the template's own depth and takes only x and y from the given position.
    copy->transform->SetPosition({position.x, position.y, effect->transform->Position().z});
    copy->SetActive(true);
    // Listed while it is shown, so that OnHideMenu can remove it early; the erase below then finds
    // nothing.
    smokeEffects.push_back(copy);
    co_await RealSeconds(seconds);
    std::erase(smokeEffects, copy);
    Destroy(copy);
}

}
