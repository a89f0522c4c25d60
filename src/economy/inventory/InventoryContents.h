#pragma once

#include "economy/CardInfo.h"
#include "economy/cards/BaseInventory.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"

#include <vector>

namespace WendraGame {

class CanvasLabel;
class Canvas;
class GridLayoutGroup;
class Image;
class InventoryHandler;
class RectTransform;

/// One tile of the inventory's grid: a kind of card the player owns, with how many and whether it is worn.
class InventoryItem : public Component {
public:
    static void Describe(Description<InventoryItem>& d);

    /// Shows the card once, unworn.
    void InitItem(Ref<Card> card);
    Ref<Card> GetCard() const { return card; }
    /// Names the tile after the card and colours it by the card's kind.
    void SetCard(Ref<Card> value);
    int CardCount() const { return cardCount; }
    void SetCardCount(int value);
    bool CardEquipped() const { return cardEquipped; }
    void SetCardEquipped(bool value);
    bool Colorable() const;
    void SetColorable(bool value);
    Ref<Image> CardPicture() const { return cardPicture; }

    Ref<SceneObject> cardCountObj;
    Ref<CanvasLabel> cardCountText;
    Ref<SceneObject> cardEquippedObj;
    Ref<Image> cardPicture;
    Ref<SceneObject> colorableTag;
    /// The tile's own colour says what kind of card it is; a worn item's turns `equippedColor`.
    Color wearableColor;
    Color equippedColor;
    Color levelCardColor;
    Color mapCardColor;
    Color usableCardColor;

protected:
    void OnCreate() override;

private:
    void SetWearableColor();

    Ref<Card> card;
    int cardCount = 0;
    bool cardEquipped = false;
};

/// The grid of the inventory's tiles: one for each kind of owned card with its count and worn marker, and on the pets
/// tab, where the edition asks for it, a dark silhouette of each pet still to be won. Tiles stay children of the grid
/// and are reused by position; the cells are sized to the height the grid has.
class InventoryContents : public Component {
public:
    static void Describe(Description<InventoryContents>& d);

    /// Rebuilds the tiles from the cards, in the order each kind first occurs.
    void Populate(const std::vector<CardInfo>& cards, const InventoryHandler& inventoryHandler);
    /// Owned tiles in grid order after the last fill; silhouettes are not among them.
    const std::vector<Ref<InventoryItem>>& CurrentItems() const { return currentItems; }

    Event<std::vector<Ref<InventoryItem>>> InventoryChangedListeners;
    Event<Ref<InventoryItem>> InventoryItemClickedListeners;
    Ref<InventoryItem> itemPrefab;
    /// Its height is taken off the height the grid has.
    Ref<RectTransform> spacerPanel;
    /// Cells are never more than this tall on the screen; a taller cell makes room for one more row.
    static constexpr float MAX_CELL_CENTIMETRES = 3.0f;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    /// Child `index` of the grid, or a new tile past the children; a new clickable tile weighs 1 / `ownedCount` for the
    /// test robot.
    Ref<InventoryItem> TakeTile(size_t index, bool clickable, size_t ownedCount);
    void HandleItemClicked(Ref<InventoryItem> item);
    void FitCells();
    float CellSide(int rows) const;

    std::vector<Ref<InventoryItem>> currentItems;
    Ref<GridLayoutGroup> layout;
    int layoutRows = 0;
    Vec2 fittedTo{-1, -1};
};

}
