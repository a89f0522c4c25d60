#include "content/GameLevel.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "ingame/games/ladder/LadderGame.h"
#include "ingame/items/ItemTextResizer.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame::laddergame {
namespace {

using namespace GameObjectExtensions;

void PositionOnLadder(const BaseTrialObject& item, const Floor& floor, size_t index) {
    const Ref<SceneObject> ladder = floor.ladders.at(index);
    const float y = GetLogicalPositionY(floor.sceneObject) + GetLogicalPositionY(ladder) + GetLogicalWidth(ladder) / 2;
    SetLogicalPosition(item.sceneObject, GetLogicalPositionX(ladder), y);
}

void LayoutItemRow(std::span<const Ref<BaseTrialObject>> row, float itemWidth, float y) {
    constexpr float GAP = 0.1f;
    for (size_t i = 0; i < row.size(); ++i)
        SetLogicalPosition(row[i]->sceneObject, (itemWidth + GAP) * (i - (row.size() - 1) / 2.0f), y);
}

}

std::optional<TrialItems> LadderGame::GenerateTrial() {
    TrialItems shown;
    for (const Ref<BaseTrialObject>& object : PopulateCurrentFloor(*activeTrial))
        shown.push_back(object->Item());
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
    if (!itemsOnLadders || !HangOnLadders(objects)) LayoutRows(objects);
    ItemTextResizer::NormalizeTextSize(objects);
    return objects;
}

int LadderGame::Capacity() const {
    const int ladders = GetFloor(CurrentFloorId)->LadderCount;
    if (!itemsOnLadders || ladders == 0) return levelSettings().moduleSettings.maxItemsOnScreen;
    const bool usesNextFloor = CurrentFloorId >= 2 && CurrentFloorId + 1 < std::ssize(floors) - 2;
    return usesNextFloor ? ladders + GetFloor(CurrentFloorId + 1)->LadderCount : ladders;
}

/// Every target, and as many distractors as there is room for.
TrialItems LadderGame::ChooseItems(const Trial& trial) const {
    TrialItems items = trial.GetTargets();
    TrialItems distractors = trial.GetDistractors();
    Random::Shuffle(distractors);
    const int room = std::min(Capacity(), levelSettings().adaptationSettings.maxItems);
    for (const TrialItemPtr& distractor : distractors)
        if (std::ssize(items) < room) items.push_back(distractor);
    return items;
}

Ref<BaseTrialObject> LadderGame::AddItem(const TrialItemPtr& item) {
    item->canClick = true;
    const Ref<BaseTrialObject> object = trialItemFactory->CreateItem(item);
    EventDispatcher::RemoveEventListeners<ItemAppearEvent>(object->sceneObject);
    if (item->itemType == ItemType::SELECTION || item->itemType == ItemType::DISTRACTOR) {
        EventDispatcher::AddEventListener<MouseClickedEvent>(object->sceneObject, itemBehaviour.Get(),
                                                             &BaseItemBehaviour::ItemClicked);
    }
    return object;
}

/// On this floor's ladders and then the next one's; false when even those are too few.
bool LadderGame::HangOnLadders(Items items) const {
    const Floor& floor = *GetFloor(CurrentFloorId);
    const Floor& next = *GetFloor(CurrentFloorId + 1);
    const size_t here = std::min(items.size(), floor.ladders.size());
    const size_t above = items.size() - here;
    if (above > next.ladders.size()) return false;

    for (size_t i = 0; i < here; ++i)
        PositionOnLadder(*items[i], floor, i);
    const size_t start = above == 1 && next.ladders.size() % 2 == 1 ? next.ladders.size() / 2 : 0;
    for (size_t i = 0; i < above; ++i)
        PositionOnLadder(*items[here + i], next, start + i);
    return true;
}

void LadderGame::LayoutRows(Items items) const {
    constexpr size_t ROW_LENGTH = 4;
    const float width = GetBounds(items.front()->sceneObject, false, false).size.x / mainCam->HalfViewSize(0).x;
    const float top = GetLogicalPositionY(GetFloor(CurrentFloorId)->sceneObject) - 1.1f * Floor::logicalHeight;
    const size_t first = std::min(items.size(), ROW_LENGTH);
    LayoutItemRow(items.first(first), width, top);
    LayoutItemRow(items.subspan(first), width, top + Floor::logicalHeight);
}

void LadderGame::TakeItemsOutOfTrial() {
    for (const Ref<BaseTrialObject>& object : TrialObjects(trialItemFactory->activeTrialObjects))
        trialItemFactory->SetTrialItemParent(object->sceneObject, false);
}

Routine LadderGame::HideTrialItemsAfterDelay(bool showCorrect, float) {
    const RoutineHandle hiding = StartRoutine(BaseTrialGame::HideTrialItemsAfterDelay(showCorrect, 0));
    TakeItemsOutOfTrial();
    if (trialResult() == TrialResult::CorrectOnFirst) co_await hiding;
    co_await Seconds(0.25);
}

}
