#pragma once

#include "engine/routine/Routine.h"
#include "ingame/items/objects/TrialObject.h"

namespace WendraGame {

class BaseWritingGame;
class BoxCollider2D;
class RigidBody2D;
class SortingGroup;
class SpringJoint2D;

/// A block with a letter or a syllable. A free one lies under gravity; its spring joint pulls it to the pointer, into
/// a slot or back home. It can be dragged and tapped while the component is enabled.
class WordFormingItem : public SpriteTrialObject {
public:
    static constexpr int TOPMOST_SORTING_ORDER = 10;
    static constexpr int BACKGROUND_SORTING_ORDER = -10;

    void ResetTrialObject() override;

    /// Leaves the block to gravity, at rest.
    void Drop();
    /// Pulls the block to a point of the world and keeps it there. A return home that is under way is given up.
    void HoldAt(Vec2 point);
    /// After the wait, frees the block's slot and flies it home through the other blocks.
    void RevertToHomeSlot(float waitTime = 0);
    /// The child can no longer move the block.
    void Lock();
    void Unlock();

    void SetDefaultSortingOrder(int value);
    void SendToFront();
    void SendToBack();
    void RestoreSortingOrder();

    Ref<BaseWritingGame> baseWritingGame;
    /// What the block adds to the formed word.
    std::string partText;
    bool inSlot = false;
    /// Its place in the row of choices, in the world.
    Vec2 home{0};

    Ref<RigidBody2D> rb2D;
    Ref<SpringJoint2D> joint2D;
    Ref<BoxCollider2D> coll2D;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    void HandleMouseDown();
    void HandleMouseUp();
    void CancelDrag();
    void Tapped();
    /// `held` is where the pointer holds the block's middle at the release.
    void Dropped(Vec2 held);
    bool HasLeftPressPoint() const;
    void ReleaseJoint();
    Routine ReturnHome(float waitTime, int flight);

    Ref<SortingGroup> sortingGroup;
    Vec2 startDragPoint{0};
    Vec2 prevPosition{0};
    float defaultJointFreq = 0;
    int defaultSortingOrder = 0;
    /// Numbers the returns home; only the latest goes on.
    int currentFlight = 0;
    bool isDragging = false;
};

}
