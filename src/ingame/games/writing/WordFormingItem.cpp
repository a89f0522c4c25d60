/*
 * Moves a block by its spring joint: a press hooks the joint to the pointer, physics steps move
 * the hook along, and the release is sorted into a tap or a drop. HoldAt and Drop reset the joint,
 * so grip, frequency and drag flag must be set after them. Which block lies in which slot is kept
 * by the writing game, and this code asks it for slots and tells it when one is freed.
 */
#include "ingame/games/writing/WordFormingItem.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "ingame/games/writing/BaseWritingGame.h"
#include "ui/input/EventDispatcher.h"
#include "ui/input/GInput.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

/// A press that moves the block less than this many world units is a tap.
constexpr float DRAG_LIMIT = 0.04f;
constexpr float HELD_DRAG = 10;
/// From the last physics step's movement to the speed of a throw.
constexpr float THROW_FACTOR = 25;
// The time the joint gets to pull a block home; after it the block is dropped wherever it is.
constexpr float FLIGHT_SECONDS = 0.5f;

Vec3 PointerInWorld() {
    return Camera::Main()->ScreenToWorldPoint(Vec3(GInput::mousePosition(), 0));
}

}

WENDRA_COMPONENT(WordFormingItem);

void WordFormingItem::OnCreate() {
    SpriteTrialObject::OnCreate();
    EventDispatcher::AddEventListener<MouseDownEvent>(sceneObject, this, &WordFormingItem::HandleMouseDown);
    EventDispatcher::AddEventListener<MouseUpEvent>(sceneObject, this, &WordFormingItem::HandleMouseUp);
    SetIgnoreDisabledGreyout(true);
    rb2D = GetComponent<RigidBody2D>();
    joint2D = GetComponent<SpringJoint2D>();
    coll2D = GetComponent<BoxCollider2D>();
    sortingGroup = GetComponent<SortingGroup>();
    // Read before a press sets the frequency to 0, so that ReleaseJoint can bring it back.
    defaultJointFreq = joint2D->frequency;
}

void WordFormingItem::ResetTrialObject() {
    SpriteTrialObject::ResetTrialObject();
    SetIgnoreDisabledGreyout(true);
}

void WordFormingItem::ReleaseJoint() {
    isDragging = false;
    joint2D->SetEnabled(false);
    joint2D->frequency = defaultJointFreq;
    joint2D->anchor = Vec2(0);
}

void WordFormingItem::Drop() {
    ReleaseJoint();
    coll2D->SetEnabled(true);
    rb2D->gravityScale = 1;
    rb2D->velocity = Vec2(0);
    rb2D->WakeUp();
}

// Drop comes first because it turns gravity on and the joint off; called last, it would undo the
// hold. It also switches the collider back on if a flight home was given up halfway.
void WordFormingItem::HoldAt(Vec2 point) {
    ++currentFlight;
    Drop();
    rb2D->gravityScale = 0;
    joint2D->connectedAnchor = point;
    joint2D->SetEnabled(true);
}

void WordFormingItem::Lock() {
    SetEnabled(false);
    GameObjectExtensions::SetClickable(sceneObject, false);
    rb2D->velocity = Vec2(0);
}

void WordFormingItem::Unlock() {
    SetEnabled(true);
    GameObjectExtensions::SetClickable(sceneObject, true);
}

void WordFormingItem::SetDefaultSortingOrder(int value) {
    defaultSortingOrder = value;
    RestoreSortingOrder();
}

void WordFormingItem::SendToFront() {
    sortingGroup->sortingOrder = TOPMOST_SORTING_ORDER;
}

void WordFormingItem::SendToBack() {
    sortingGroup->sortingOrder = BACKGROUND_SORTING_ORDER;
}

void WordFormingItem::RestoreSortingOrder() {
    sortingGroup->sortingOrder = defaultSortingOrder;
}

// Compares squares. A move of (0.03, 0.03) gives 0.0018, above 0.0016, and is a drag; (0.02, 0.03)
// gives 0.0013 and stays a tap.
bool WordFormingItem::HasLeftPressPoint() const {
    const Vec2 moved = Vec2(transform->Position()) - startDragPoint;
    return moved.x * moved.x + moved.y * moved.y >= DRAG_LIMIT * DRAG_LIMIT;
}

void WordFormingItem::HandleMouseDown() {
    if (!baseWritingGame->AllowInteraction) return;
    const Vec3 pointer = PointerInWorld();
    startDragPoint = Vec2(transform->Position());
    prevPosition = Vec2(rb2D->Position());
    HoldAt(Vec2(pointer));
    rb2D->drag = HELD_DRAG;
    // HoldAt has just restored the frequency, centred the anchor and cleared the drag flag, so all
    // three are set after it. The anchor is the gripped point in the block's own space, so the
    // block hangs from there and not from its middle.
    joint2D->frequency = 0;
    joint2D->anchor = Vec2(transform->InverseTransformPoint(pointer));
    isDragging = true;
    baseWritingGame->IgnoreBlockCollisions(this, true, true);
    SendToFront();
}

void WordFormingItem::OnFixedUpdate() {
    if (!isDragging || !baseWritingGame->AllowInteraction) return;
    joint2D->connectedAnchor = Vec2(PointerInWorld());
    prevPosition = Vec2(rb2D->Position());
    // The layer test lets this run once per pull out of a slot. The slot stays taken until Dropped
    // frees it, so a cancelled drag can still go back.
    if (inSlot && sceneObject->layer != baseWritingGame->trialItemsLayer && HasLeftPressPoint()) {
        sceneObject->layer = baseWritingGame->trialItemsLayer;
        baseWritingGame->SetApplyButtonPressable(false);
    }
}

void WordFormingItem::OnUpdate() {
    // A release is not delivered while the game is paused or the block cannot be clicked.
    if (isDragging && !GInput::GetMouseButton(0)) CancelDrag();
}

void WordFormingItem::HandleMouseUp() {
    if (!isDragging) return;
    if (!baseWritingGame->AllowInteraction) return CancelDrag();

    // A quick flick ends before the pull has brought the block under the finger.
    const Vec2 grabOffset = Vec2(transform->TransformPoint(Vec3(joint2D->anchor, 0))) - Vec2(transform->Position());
    const Vec2 held = Vec2(PointerInWorld()) - grabOffset;
    // Drop clears the anchor and the velocity: the held point has to be worked out before it, the
    // throw speed set after it. A last step of 0.02 units gives a speed of 0.5.
    Drop();
    rb2D->drag = 0;
    rb2D->velocity = (Vec2(rb2D->Position()) - prevPosition) * THROW_FACTOR;
    baseWritingGame->IgnoreBlockCollisions(this, true, false);
    RestoreSortingOrder();
    if (HasLeftPressPoint())
        Dropped(held);
    else
        Tapped();
}

void WordFormingItem::CancelDrag() {
    if (inSlot) return baseWritingGame->ReturnToItsSlot(this);
    Drop();
    rb2D->drag = 0;
    RestoreSortingOrder();
}

void WordFormingItem::Tapped() {
    if (inSlot) return RevertToHomeSlot();
    const int slot = baseWritingGame->GetFreeAnswerSlot();
    if (slot >= 0) baseWritingGame->MoveToAnswerSlot(this, slot, true, true);
}

void WordFormingItem::Dropped(Vec2 held) {
    BaseWritingGame& game = *baseWritingGame;
    if (inSlot) {
        game.FreeSlot(this);
        game.lastChosenObject = nullptr;
    }

    int slot = game.SlotAt(Vec2(transform->Position()));
    if (slot < 0) slot = game.SlotAt(held);
    if (slot < 0) return;
    if (const Ref<WordFormingItem> occupant = game.answer[slot]) {
        // A slot whose block cannot be clicked, as after Lock, refuses the newcomer, which is left
        // to fall.
        if (!GameObjectExtensions::IsClickable(occupant->sceneObject)) return;
        occupant->RevertToHomeSlot();
    }
    game.MoveToAnswerSlot(this, slot, true, true);
}

void WordFormingItem::RevertToHomeSlot(float waitTime) {
    StartRoutine(ReturnHome(waitTime, ++currentFlight));
}

// A newer return or a HoldAt raises currentFlight during a wait, and the older flight stops at its
// next check. If flight 1 is waiting when flight 2 starts, 1 != 2 ends the first before it touches
// the block again.
Routine WordFormingItem::ReturnHome(float waitTime, int flight) {
    if (waitTime > 0) co_await Seconds(waitTime);
    if (flight != currentFlight) co_return;
    baseWritingGame->FreeSlot(this);
    RestoreSortingOrder();
    coll2D->SetEnabled(false);
    rb2D->gravityScale = 0;

    co_await NextFrame();
    if (flight != currentFlight) co_return;
    joint2D->connectedAnchor = home;
    joint2D->SetEnabled(true);

    co_await Seconds(FLIGHT_SECONDS);
    if (flight != currentFlight) co_return;
    Drop();
    baseWritingGame->IgnoreBlockCollisions(this, true, false);
    baseWritingGame->lastChosenObject = nullptr;
}

}
