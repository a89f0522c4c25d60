#pragma once

#include "engine/base/Color.h"
#include "ingame/trial/BaseItemBehaviour.h"

namespace WendraGame {

class GridLayoutGroup;
class Label;
class RectTransform;
class UITrialObject;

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

/// On the cards' panel: keeps them square and as large as the panel allows, or wider where their words need it.
class PictureMatchingContents : public Component {
public:
    static void Describe(Description<PictureMatchingContents>& d);

    /// Once the grid has its columns and the cards their words: sizes the panel so that the rows in use fill the
    /// room, lays the cards out, and fits the board around them.
    void Arrange(const std::vector<Ref<UITrialObject>>& cards, const std::vector<Ref<Label>>& words);

    Ref<GridLayoutGroup> grid;

private:
    void OnCreate() override;
    void FitCells();
    Vec2 Room() const;
    /// The card size at which the words fit at a readable size.
    static Vec2 ReadableSize(const std::vector<Ref<Label>>& words);
    void ArrangeWide(int cardCount, Vec2 readable);

    /// Kept free on each side.
    float padding = 25;
    /// The most that the cards and their padding may take on a screen of 1280 x 720 units; other screens add what
    /// they have beyond that.
    Vec2 room{800, 600};
    /// Cards wider than high, whose size the panel's changes leave alone.
    bool wide = false;
    /// What the cards lie on.
    Ref<RectTransform> board;
    /// Of two columns; more columns get a quarter of it.
    Vec2 fullSpacing;
};

}
