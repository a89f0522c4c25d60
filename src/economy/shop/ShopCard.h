#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Button;
class Card;
class CanvasLabel;
class Image;

/// A number of coins on a tile or a panel.
class PriceTag : public Component {
public:
    static void Describe(Description<PriceTag>& d);

    int32_t Price() const { return price; }
    void SetPrice(int32_t value);

    Ref<CanvasLabel> priceText;

private:
    int32_t price = 0;
};

/// One card of a shop's grid: its picture and price, and whether it is sold out, locked, new or too dear. The sticker
/// screens use its colours too.
class ShopCard : public Component {
public:
    static void Describe(Description<ShopCard>& d);

    static constexpr Color PRICETAG_DEFAULT_COLOR{1, 1, 1, 1};
    static constexpr Color PRICETAG_EXPENSIVE_COLOR{0.9f, 0.6f, 0.6f, 1};
    static constexpr Color PRICETAG_LOCKED_COLOR{0.4f, 0.4f, 0.4f, 1};
    static constexpr Color LOCKED_TINT_COLOR{1, 1, 1, 1};
    static constexpr Color SOLD_OUT_TINT_COLOR{0.3f, 0.3f, 0.3f, 0.5f};

    Ref<Card> GetCard() const { return card; }
    void SetCard(Ref<Card> value);
    void SetColorable(bool value);
    int32_t Price() const { return price; }
    void SetPrice(int32_t value);
    bool SoldOut() const { return soldOut; }
    /// Ignored while locked. A sold-out card is never new again.
    void SetSoldOut(bool value);
    bool Locked() const { return locked; }
    void SetLocked(bool value);
    bool IsNewItem() const { return isNewItem; }
    void SetIsNewItem(bool value);
    bool TooExpensive() const { return tooExpensive; }
    /// Ignored while locked.
    void SetTooExpensive(bool value);
    Ref<Button> GetButton() const { return button; }

    /// Destroys every hidden part but the sold-out tag, so that a tile draws only what it shows.
    void RemoveUnusedChildren(Ref<SceneObject> parent);

    Ref<Image> itemIcon;
    Ref<SceneObject> soldOutTag;
    Ref<SceneObject> lockedImage;
    Ref<SceneObject> newItemBadge;
    Ref<Image> priceTagImage;
    Ref<PriceTag> priceTag;
    Ref<Image> colorableTag;
    /// Whether the tile hangs in the grid or waits outside the visible columns.
    bool visibleNow = true;

protected:
    void OnCreate() override;

private:
    void TintIcon(Color tint) const;
    bool HasOwnColor() const;

    Ref<Card> card;
    Ref<Button> button;
    int32_t price = 0;
    bool soldOut = false;
    bool locked = false;
    bool isNewItem = false;
    bool tooExpensive = false;
};

}
