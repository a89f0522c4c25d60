#pragma once

#include "engine/base/Color.h"
#include "ingame/trial/BaseItemBehaviour.h"

namespace WendraGame {

class GridLayoutGroup;
class RectTransform;

/// Keeps the cards in their places once one has been tapped, and marks them with a colour and with their child
/// RightMark or WrongMark.
class PictureMatchingItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<PictureMatchingItemBehaviour>& d);

    static void ClearMark(BaseTrialObject& card);

    void ItemClicked(const BaseEvent& e) override;
    void MarkSelectedItem(Ref<BaseTrialObject> trialObject) override;

private:
    Color correctColor{0, 1, 0, 1};
    Color wrongColor{1, 0, 0, 1};
    Ref<GridLayoutGroup> itemGrid;
};

/// On the cards' panel: keeps them square and as large as the panel allows.
class PictureMatchingContents : public Component {
public:
    static void Describe(Description<PictureMatchingContents>& d);

    /// Once the grid has its columns: sizes the panel so that the rows in use fill the room, lays the cards out, and
    /// fits the board around them.
    void Arrange(int cardCount);

    Ref<GridLayoutGroup> grid;

private:
    void OnCreate() override;
    void FitCells();

    /// Kept free on each side.
    float padding = 25;
    /// The most that the cards and their padding may take.
    Vec2 room{800, 600};
    /// What the cards lie on.
    Ref<RectTransform> board;
    /// Of two columns; more columns get a quarter of it.
    Vec2 fullSpacing;
};

}
