#pragma once

#include "ingame/items/factories/ItemFactory.h"
#include "ingame/items/objects/UITrialObject.h"

namespace WendraGame {

class CanvasGroup;
class GridLayoutGroup;

/// Makes UITrialObjects under a holder on the canvas, whose layout group places them. The game listens to their
/// widgets itself.
class UIItemFactory : public ItemFactory {
public:
    static void Describe(Description<UIItemFactory>& d);

    /// The listener is not used.
    TrialObjects GenerateTrial(Trial& activeTrial, ItemClickListener clickListener) override;
    /// Makes the grid the smallest square, of at least two by two, that holds the items in the room it had. With
    /// `fillGrid`, blank objects that are no part of the trial follow the items.
    std::vector<Ref<UITrialObject>> GenerateGridTrial(const TrialItems& trialItems, GridLayoutGroup& grid,
                                                      bool fillGrid);
    Ref<BaseTrialObject> CreateItem(TrialItemPtr item) override;
    /// Switches `itemsGroup`, and leaves the objects' states alone.
    void SetTrialItemsClickable(bool value) override;
    void SetTrialItemParent(Ref<SceneObject> item, bool activeParent, Keep keep = Keep::WorldPose) override;

    Ref<CanvasGroup> itemsGroup;
    /// Otherwise an object that leaves the trial keeps its place on the canvas.
    bool allowItemReparenting = false;

private:
    Ref<UITrialObject> TakeObject();
};

}
