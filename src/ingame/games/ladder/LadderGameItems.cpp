#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "core/math/VectorExtensions.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "ingame/games/ladder/LadderGame.h"
#include "ingame/games/ladder/Props.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame::laddergame {
namespace {

using namespace GameObjectExtensions;

void PositionOnLadder(const BaseTrialObject& item, const Floor& floor, size_t index) {
    const Ref<SceneObject> ladder = floor.ladders.at(index);
    const float y = GetLogicalPositionY(floor.sceneObject) + GetLogicalPositionY(ladder) + GetLogicalWidth(ladder) / 2;
    SetLogicalPosition(item.sceneObject, GetLogicalPositionX(ladder), y);
}

/// Between two signs of a row, in logical units.
constexpr float ROW_GAP = 0.1f;

/// The sign's face, without its label or glow.
Bounds Face(const Ref<BaseTrialObject>& sign) {
    return GetBounds(sign->sceneObject, false, false);
}

/// Whether two boxes share some of the screen, their depths aside.
bool Overlap(const Bounds& one, const Bounds& other) {
    return one.Min().x < other.Max().x && other.Min().x < one.Max().x && one.Min().y < other.Max().y &&
           other.Min().y < one.Max().y;
}

void LayoutItemRow(std::span<const Ref<BaseTrialObject>> row, float itemWidth, float y) {
    for (size_t i = 0; i < row.size(); ++i)
        SetLogicalPosition(row[i]->sceneObject, (itemWidth + ROW_GAP) * (i - (row.size() - 1) / 2.0f), y);
}

}

std::optional<TrialItems> LadderGame::GenerateTrial() {
    TrialItems shown;
    CurrentFloorItems.clear();
    for (const Ref<BaseTrialObject>& object : PopulateCurrentFloor(*activeTrial())) {
        CurrentFloorItems.push_back(object->GetItemHolder());
        shown.push_back(object->Item());
    }
    SetTrialInstruction();
    PlayTrialInstruction();
    return shown;
}

TrialObjects LadderGame::PopulateCurrentFloor(const Trial& trial) {
    UpdateFloors(false);
    TrialObjects objects;
    for (const TrialItemPtr& item : ChooseItems(trial))
        objects.push_back(AddItem(item));
    if (objects.empty()) return objects;

    Random::Shuffle(objects);
    // The signs' size decides where they go, so it comes first.
    const bool onLadders = itemsOnLadders && FitsOnLadders(objects);
    const int rowLength = KeepTextReadable(objects, onLadders);
    if (onLadders) {
        HangOnLadders(objects);
        SlideAsideFromGhost(objects);
    } else {
        LayoutRows(objects, rowLength);
    }
    return objects;
}

int LadderGame::Capacity() const {
    const int ladders = GetFloor(CurrentFloorId)->LadderCount;
    if (!itemsOnLadders || ladders == 0) return levelSettings().moduleSettings.maxItemsOnScreen;
    const bool usesNextFloor = CurrentFloorId >= 2 && CurrentFloorId + 1 < std::ssize(floors) - 2;
    return usesNextFloor ? ladders + GetFloor(CurrentFloorId + 1)->LadderCount : ladders;
}

/// Every target, and as many distractors as there is room for.
TrialItems LadderGame::ChooseItems(const Trial& trial) {
    TrialItems items = trial.GetTargets();
    TargetItem = items.empty() ? nullptr : items.front();
    TrialItems distractors = trial.GetDistractors();
    Random::Shuffle(distractors);
    const int room = std::min(Capacity(), levelSettings().adaptationSettings.maxItems);
    for (const TrialItemPtr& distractor : distractors)
        if (std::ssize(items) < room) items.push_back(distractor);
    return items;
}

Ref<BaseTrialObject> LadderGame::AddItem(const TrialItemPtr& item) {
    item->canClick = true;
    const Ref<BaseTrialObject> object = trialItemFactory()->CreateItem(item);
    for (const Ref<Collider2D>& collider : object->GetComponents<Collider2D>())
        collider->SetEnabled(true);
    EventDispatcher::RemoveEventListeners<ItemAppearEvent>(object->sceneObject);
    if (item->itemType == ItemType::SELECTION || item->itemType == ItemType::DISTRACTOR) {
        EventDispatcher::AddEventListener<MouseClickedEvent>(object->sceneObject, itemBehaviour().Get(),
                                                             &BaseItemBehaviour::ItemClicked);
    }
    return object;
}

bool LadderGame::FitsOnLadders(Items items) const {
    const size_t here = GetFloor(CurrentFloorId)->ladders.size();
    return items.size() <= here || items.size() - here <= GetFloor(CurrentFloorId + 1)->ladders.size();
}

/// A sign whose word would come out smaller than a beginning reader can read grows sideways instead, every sign of the
/// trial alike, so that none stands out. Rows of signs wrap to keep them on the screen; signs on ladders grow only as
/// far as the next ladder, and rows only to two, where the letters give way rather than overlap. Returns how many
/// signs the upper row holds.
int LadderGame::KeepTextReadable(Items items, bool onLadders) const {
    // The sign's rim and the air within it, in world units; the gap between signs, in logical ones.
    constexpr float FRAME = 0.14f;
    constexpr float GAP = 0.1f;
    constexpr int ROW_LENGTH = 4;
    constexpr float ROW_ROOM = 1.8f;
    std::vector<Ref<Label>> labels;
    for (const Ref<BaseTrialObject>& item : items) {
        if (const Ref<SignWidth> sign = item->GetComponent<SignWidth>()) sign->FitText(0);
        if (const Ref<Label> label = item->GetComponentInChildren<Label>(Inactive::Include)) labels.push_back(label);
    }
    ItemTextResizer::NormalizeRichTextSize(labels, true);
    const int count = static_cast<int>(items.size());
    if (labels.empty() || labels.front()->fontSize >= ItemTextResizer::ReadableFontSize(*labels.front()))
        return ROW_LENGTH;

    float fontSize = ItemTextResizer::ReadableFontSize(*labels.front());
    for (const Ref<Label>& label : labels)
        label->fontSize = fontSize;
    float textWidth = ItemTextResizer::WidestText(labels);
    const float aspect = mainCam->Aspect();
    const float pitch = std::abs(GetLogicalPositionX(GetFloor(CurrentFloorId)->ladders.at(1)) -
                                 GetLogicalPositionX(GetFloor(CurrentFloorId)->ladders.at(0)));
    int across = std::min(ROW_LENGTH, count);
    while (across > (count + 1) / 2 && across * (textWidth + FRAME) / aspect + (across - 1) * GAP > ROW_ROOM)
        --across;
    const float room = onLadders ? (pitch - GAP / 2) * aspect
                                 : ((ROW_ROOM - (across - 1) * GAP) / static_cast<float>(across)) * aspect;
    // The lower row is at the ghost's height, and the ghost often stands in the middle: an even number there leaves
    // a gap where it is.
    int first = std::min(across, count);
    if (first < count) {
        while (first > 1 && ((count - first) % 2 == 1 || count - first > across))
            --first;
        if ((count - first) % 2 == 1 || count - first > across) first = (count + 1) / 2;
    }
    if (textWidth + FRAME > room) {
        fontSize *= (room - FRAME) / textWidth;
        textWidth = room - FRAME;
        for (const Ref<Label>& label : labels)
            label->fontSize = fontSize;
    }
    for (const Ref<BaseTrialObject>& item : items)
        if (const Ref<SignWidth> sign = item->GetComponent<SignWidth>()) sign->FitText(textWidth);
    return first;
}

/// On this floor's ladders and then the next one's.
void LadderGame::HangOnLadders(Items items) const {
    const Floor& floor = *GetFloor(CurrentFloorId);
    const Floor& next = *GetFloor(CurrentFloorId + 1);
    const size_t here = std::min(items.size(), floor.ladders.size());
    const size_t above = items.size() - here;

    for (size_t i = 0; i < here; ++i)
        PositionOnLadder(*items[i], floor, i);
    const size_t start = above == 1 && next.ladders.size() % 2 == 1 ? next.ladders.size() / 2 : 0;
    for (size_t i = 0; i < above; ++i)
        PositionOnLadder(*items[here + i], next, start + i);
}

void LadderGame::LayoutRows(Items items, int rowLength) const {
    const float width = GetBounds(items.front()->sceneObject, false, false).size.x / mainCam->HalfViewSize(0).x;
    const float top = GetLogicalPositionY(GetFloor(CurrentFloorId)->sceneObject) - 1.1f * Floor::logicalHeight;
    const size_t first = std::min(items.size(), static_cast<size_t>(rowLength));
    LayoutItemRow(items.first(first), width, top);
    LayoutItemRow(items.subspan(first), width, top + Floor::logicalHeight);
    StepAsideFromGhost(items.subspan(first), width);
    RiseAboveGhost(items.first(first), items.subspan(first));
}

/// The lower row stands at the ghost's height, and a sign over the ghost hides the one who climbs for the child. The
/// row opens where the ghost stands: the signs left of it close up to its left side and the others to its right,
/// each keeping its place in the row, and the row moves back onto the screen only as far as it must. A row
/// that would then not fit on the screen stays as it was.
void LadderGame::StepAsideFromGhost(Items row, float itemWidth) const {
    // Air beside the ghost, and how far from the screen's middle a sign may reach; logical units.
    constexpr float MARGIN = 0.03f;
    constexpr float EDGE = 0.96f;
    if (row.empty() || !ghost) return;
    const Bounds body = GetBounds(ghost->sceneObject, true, true);
    const float aspect = mainCam->Aspect();
    const float left = body.Min().x / aspect - MARGIN;
    const float right = body.Max().x / aspect + MARGIN;
    const float middle = (left + right) / 2;
    const auto x = [](const Ref<BaseTrialObject>& sign) { return GetLogicalPositionX(sign->sceneObject); };
    if (std::ranges::none_of(
            row, [&](const auto& sign) { return std::abs(x(sign) - middle) < (right - left + itemWidth) / 2; }))
        return;

    // The ghost goes to the side with more room when a sign stands right over it.
    const auto onTheLeft = [&](const auto& sign) { return x(sign) < middle || (x(sign) == middle && middle > 0); };
    const auto leftCount = static_cast<size_t>(std::ranges::count_if(row, onTheLeft));
    std::vector<float> places;
    for (size_t i = 0; i < row.size(); ++i) {
        const float step = itemWidth + ROW_GAP;
        places.push_back(i < leftCount ? left - itemWidth / 2 - static_cast<float>(leftCount - 1 - i) * step
                                       : right + itemWidth / 2 + static_cast<float>(i - leftCount) * step);
    }
    const float reach = EDGE - itemWidth / 2;
    if (places.back() - places.front() > 2 * reach) return;
    const float shift = std::clamp(0.0f, -reach - places.front(), reach - places.back());
    for (size_t i = 0; i < row.size(); ++i)
        SetLogicalPosition(row[i]->sceneObject, places[i] + shift, GetLogicalPositionY(row[i]->sceneObject));
}

/// A sign of a long word on a ladder beside the ghost may reach over it. It slides outward along its rung until the
/// ghost is clear, as long as its ladder stays behind it, and it stays on the screen and meets no other sign.
void LadderGame::SlideAsideFromGhost(Items items) const {
    // Air beside the ghost, and how far from the screen's middle a sign may reach; logical units.
    constexpr float MARGIN = 0.03f;
    constexpr float EDGE = 0.96f;
    if (!ghost) return;
    const Bounds body = GetBounds(ghost->sceneObject, true, true);
    const float aspect = mainCam->Aspect();
    for (const Ref<BaseTrialObject>& sign : items) {
        const Bounds face = Face(sign);
        if (!Overlap(face, body)) continue;
        const bool left = face.center.x < body.center.x;
        const float shift =
            left ? body.Min().x - MARGIN * aspect - face.Max().x : body.Max().x + MARGIN * aspect - face.Min().x;
        const Bounds moved{.center = face.center + Vec3(shift, 0, 0), .size = face.size};
        const bool onScreen = std::abs(moved.center.x - mainCam->transform->Position().x) + moved.size.x / 2 <=
                              EDGE * aspect * mainCam->orthographicSize;
        // Its ladder stays behind the middle half of it.
        const bool onItsLadder = std::abs(shift) <= face.size.x / 4;
        const bool alone = std::ranges::none_of(
            items, [&](const Ref<BaseTrialObject>& other) { return other != sign && Overlap(Face(other), moved); });
        if (onScreen && onItsLadder && alone)
            SetLogicalPositionX(sign->sceneObject, GetLogicalPositionX(sign->sceneObject) + shift / aspect);
    }
}

/// On a narrow screen two signs of long words and the ghost between them are wider than the view, and the lower row
/// cannot open for it. Then both rows rise: the lower one until it clears the ghost's head, the upper one with it,
/// a gap above it and below the pause button's corner. Rows that would not fit there stay where they were.
void LadderGame::RiseAboveGhost(Items upper, Items lower) const {
    // World units: air above the ghost, which floats up and down a little; the band of the pause button at the top
    // of the view; and the most and the least room between the rows.
    constexpr float MARGIN = 0.05f;
    constexpr float CORNER = 0.24f;
    constexpr float WIDEST_GAP = 0.12f;
    constexpr float NARROWEST_GAP = 0.03f;
    if (lower.empty() || !ghost) return;
    const Bounds body = GetBounds(ghost->sceneObject, true, true);
    if (std::ranges::none_of(lower, [&](const auto& sign) { return Overlap(Face(sign), body); })) return;

    const float height = Face(lower.front()).size.y;
    const float bottom = body.Max().y + MARGIN;
    const float top = CameraGoal() + mainCam->orthographicSize - CORNER;
    const float room = top - bottom - (upper.empty() ? 1.0f : 2.0f) * height;
    if (room < (upper.empty() ? 0 : NARROWEST_GAP)) return;
    const float gap = std::min(room, WIDEST_GAP);
    const auto moveTo = [](const Ref<BaseTrialObject>& sign, float y) {
        sign->transform->SetPosition(WithY(sign->transform->Position(), y));
    };
    for (const Ref<BaseTrialObject>& sign : lower)
        moveTo(sign, bottom + height / 2);
    for (const Ref<BaseTrialObject>& sign : upper)
        moveTo(sign, bottom + height * 1.5f + gap);
}

void LadderGame::TakeOutOfTrial(BaseItemFactory& factory, Ref<SceneObject> sign) {
    factory.SetTrialItemParent(sign, false);
    for (const Ref<Collider2D>& collider : sign->GetComponents<Collider2D>())
        collider->SetEnabled(false);
}

void LadderGame::TakeItemsOutOfTrial() {
    for (const Ref<BaseTrialObject>& object : TrialObjects(trialItemFactory()->activeTrialObjects))
        TakeOutOfTrial(*trialItemFactory(), object->sceneObject);
}

Routine LadderGame::HideTrialItemsAfterDelay(bool showCorrect, float) {
    const RoutineHandle hiding = StartRoutine(BaseTrialGame::HideTrialItemsAfterDelay(showCorrect, 0));
    TakeItemsOutOfTrial();
    if (trialResult() == TrialResult::CorrectOnFirst) co_await hiding;
    co_await Seconds(0.25);
}

}
