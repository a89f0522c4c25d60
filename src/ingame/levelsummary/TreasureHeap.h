#pragma once

#include "core/sound/BaseSoundEngine.h"
#include "engine/base/Math.h"

namespace WendraGame {

/// Coins or gems that tumble down, one by one, into a mound around the object's origin.
class TreasureHeap : public Component {
public:
    static void Describe(Description<TreasureHeap>& d);

    /// Drops as many as it takes for the heap to hold that many.
    void FillTo(int count);
    int Count() const { return dropped; }

private:
    void Drop();
    Vec2 RestingPlace(int index) const;

    /// Hidden; its copies fall from where it is.
    Ref<SceneObject> model;
    std::shared_ptr<SoundSet> landingSounds;
    float fallTime = 0.5f;
    /// Between the pieces of a row, and between rows.
    Vec2 spacing{34, 20};
    int bottomRow = 5;
    /// Optional; grows with the heap.
    Ref<Transform> shadow;

    int dropped = 0;
};

}
