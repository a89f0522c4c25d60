/*
 * Makes the boards of a trial, reusing pooled ones or cloning a template, and spreads them in
 * shuffled order over the planks. GenerateTrial builds them through CreateItem and keeps the
 * game's click listener, to which ObjectClicked passes the taps. The rows depend on the number of
 * boards, so all of them must be made before the first is placed.
 */
#include "ingame/games/shootingrange/ShootingRangeItems.h"

#include "adaptation/AdaptationBase.h"
#include "adaptation/Trial.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/games/shootingrange/ShootingRangeGame.h"
#include "ingame/games/shootingrange/ShootingRangeProps.h"
#include "ingame/items/ItemTextResizer.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(ShootingTrialObject);
WENDRA_COMPONENT(ShootingRangeItemFactory);

void ShootingTrialObject::Describe(Description<ShootingTrialObject>& d) {
    d.Base<TrialObject>();
    d.Field("rotatingItem", &ShootingTrialObject::rotatingItem);
}

// CreateItem writes a text only when the item has one, so the old text must be cleared here or a
// reused board could still show it.
void ShootingTrialObject::ResetTrialObject() {
    if (rotatingItem) rotatingItem->ResetRotation();
    if (text) {
        text->color.a = 1;
        text->text.clear();
    }
    GameObjectExtensions::SetClickable(sceneObject, false);
    TrialObject::ResetTrialObject();
}

void ShootingRangeItemFactory::Describe(Description<ShootingRangeItemFactory>& d) {
    d.Base<ItemFactory>();
    d.Field("planks", &ShootingRangeItemFactory::planks);
    d.Field("module", &ShootingRangeItemFactory::module);
}

// Fills a row outwards from the middle: indexes 0, 1, 2, 3, 4 give columns 0, -1, 1, -2, 2.
float ShootingRangeItemFactory::Column(int index) {
    return index % 2 == 0 ? static_cast<float>(index / 2) : -static_cast<float>((index + 1) / 2);
}

void ShootingRangeItemFactory::ObjectClicked(const BaseEvent& e) {
    // A copy is called, so the listener outlives the call even if the tap leads to
    // itemClickListener being replaced.
    if (const ItemClickListener listener = itemClickListener) listener(e);
}

TrialObjects ShootingRangeItemFactory::GenerateTrial(Trial& activeTrial, ItemClickListener clickListener) {
    itemClickListener = std::move(clickListener);
    ResetTrialItems();
    const int max = module ? module->levelSettings().moduleSettings.maxItemsOnScreen : 21;
    const TrialItems targets = activeTrial.GetTargets();
    const TrialItems distractors = activeTrial.GetDistractors();
    TrialObjects result;
    for (const TrialItems* list : {&targets, &distractors}) {
        bool full = false;
        for (const TrialItemPtr& item : *list) {
            // Targets are made first, so the limit cuts distractors before them: with a limit of
            // 6, two targets and seven distractors give two and four. A negative value means no
            // limit.
            if (max >= 0 && std::ssize(result) >= max) {
                Log::Warning("Unable to create all the {} + {} items, since the maximum count limit is {} items",
                             targets.size(), distractors.size(), max);
                full = true;
                break;
            }
            const Ref<BaseTrialObject> object = CreateItem(item);
            if (!object) continue;
            result.push_back(object);
            // A pooled board returns in later trials; listening to it again would report each tap
            // twice.
            if (std::ranges::find(createdObjects, object) == createdObjects.end()) {
                createdObjects.push_back(object);
                EventDispatcher::AddEventListener<MouseClickedEvent>(object->sceneObject, this,
                                                                     &ShootingRangeItemFactory::ObjectClicked);
            }
        }
        if (full) break;
    }
    if (result.empty() || planks.empty()) return result;

    // Up to here the targets stand in front; unshuffled, they would take the first places on the
    // planks.
    Random::Shuffle(result);
    const Ref<ShootingTrialObject> first = result.front().As<ShootingTrialObject>();
    if (!first || !first->rotatingItem || !first->rotatingItem->plate)
        throw InvalidCastException("The boards of the shooting range must be ShootingTrialObjects with a plate");
    const Bounds plate = GameObjectExtensions::GetBounds(first->rotatingItem->plate, false, true);
    const float w = plate.size.x;
    const float d = plate.size.z;

    const int count = static_cast<int>(result.size());
    const int planksCount = static_cast<int>(planks.size());
    // Seven boards on three planks stand as 3, 2 and 2.
    const int each = count / planksCount;
    const int extra = count % planksCount;
    bool even = false;
    for (int j = 0, k = 0; j < planksCount; ++j) {
        const int n = each + (j < extra ? 1 : 0);
        // The first row decides for all rows, which keeps the columns in line. Two boards in an
        // even first row shift by half a width, from columns 0 and -1 to 0.5 and -0.5, and so
        // stand centred.
        if (j == 0) even = n % 2 == 0;
        const float h = GameObjectExtensions::GetBounds(planks[j], false, true).size.y;
        const Vec3 rowOffset(even ? w / 2 : 0, h / 2 - (d - w) * 0.75f, 0.05f);
        for (int m = 0; m < n; ++m)
            result[k + m]->transform->SetPosition(planks[j]->transform->Position() + rowOffset +
                                                  Vec3(Column(m) * w, 0, 0));
        k += n;
    }
    ItemTextResizer::NormalizeTextSize(result);
    return result;
}

Ref<BaseTrialObject> ShootingRangeItemFactory::CreateItem(TrialItemPtr item) {
    if (!item) return {};
    Ref<BaseTrialObject> board = ReusePooledObject(item);
    if (!board) {
        if (!itemTemplate) itemTemplate = Resources::LoadTemplate("ItemObject")->GetComponent<BaseTrialObject>();
        board = trialItemPool.emplace_back(Clone(itemTemplate));
        board->sceneObject->SetActive(true);
        // A fresh clone goes through the same reset as a board that has been used.
        ResetItemObject(board);
    }
    PutInTrial(board, item);
    if (!item->RichText().empty() && board->text) {
        board->text->text = item->RichText();
        SetOverrideFont(board->text, OverrideFont());
    }
    return board;
}

}
