#pragma once

#include "ingame/items/factories/ItemFactory.h"
#include "ingame/items/objects/TrialObject.h"

namespace WendraGame {

class RotatingItem;
class ShootingRangeGame;

/// A target board of the range, with its answer on the plate.
class ShootingTrialObject : public TrialObject {
public:
    static void Describe(Description<ShootingTrialObject>& d);

    void ResetTrialObject() override;
    static void Reset(Ref<ShootingTrialObject> trialObject) { trialObject->ResetTrialObject(); }

    Ref<RotatingItem> rotatingItem;
};

/// Deals a trial's boards, targets first, over the planks: as evenly as they go, each plank filled from its middle
/// outwards, in columns one board wide that all planks share.
class ShootingRangeItemFactory : public ItemFactory {
public:
    static void Describe(Description<ShootingRangeItemFactory>& d);

    TrialObjects GenerateTrial(Trial& activeTrial, ItemClickListener clickListener) override;
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item) override;

    /// Where the `index`-th board of a plank stands, in board widths from its middle: 0, -1, 1, -2, 2 and so on.
    static float Column(int index);

    std::vector<Ref<BaseTrialObject>> createdObjects;
    std::vector<Ref<SceneObject>> planks;
    Ref<ShootingRangeGame> module;

private:
    void ObjectClicked(const BaseEvent& e);

    ItemClickListener itemClickListener;
};

}
