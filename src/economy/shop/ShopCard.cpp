/*
 * Keeps a shop tile's look in step with its state. The flag setters return early when nothing
 * changes, and all of them draw on the same icon tint and price tag, so they follow a ranking:
 * locked goes before sold out, and sold out before too dear. A card with a CardIconColor keeps its
 * own colour throughout.
 */
#include "economy/shop/ShopCard.h"

#include "economy/cards/Card.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"

namespace WendraGame {

WENDRA_COMPONENT(PriceTag);
WENDRA_COMPONENT(ShopCard);

void PriceTag::Describe(Description<PriceTag>& d) {
    d.Field("priceText", &PriceTag::priceText);
}

void PriceTag::SetPrice(int32_t value) {
    price = value;
    if (priceText) priceText->text = fmt::format("{}", value);
}

void ShopCard::Describe(Description<ShopCard>& d) {
    d.Field("itemIcon", &ShopCard::itemIcon);
    d.Field("soldOutTag", &ShopCard::soldOutTag);
    d.Field("lockedImage", &ShopCard::lockedImage);
    d.Field("newItemBadge", &ShopCard::newItemBadge);
    d.Field("priceTagImage", &ShopCard::priceTagImage);
    d.Field("priceTag", &ShopCard::priceTag);
    d.Field("colorableTag", &ShopCard::colorableTag);
}

// The price tag is hidden first and the price set last, so that a price above zero given before
// creation brings the tag back.
void ShopCard::OnCreate() {
    button = GetComponentInChildren<Button>(Inactive::Include);
    if (itemIcon) itemIcon->sceneObject->SetActive(false);
    if (priceTag) priceTag->sceneObject->SetActive(false);
    if (newItemBadge) newItemBadge->SetActive(false);
    SetPrice(price);
}

bool ShopCard::HasOwnColor() const {
    return card && card->GetComponent<CardIconColor>();
}

void ShopCard::TintIcon(Color tint) const {
    if (itemIcon) itemIcon->color = tint;
}

// A null card clears the sprite. A card without a colour of its own leaves the icon's present tint
// alone.
void ShopCard::SetCard(Ref<Card> value) {
    card = value;
    if (!itemIcon) return;
    itemIcon->sprite = card ? card->GetPictureOrOverride() : nullptr;
    itemIcon->sceneObject->SetActive(true);
    if (const Ref<CardIconColor> own = card ? card->GetComponent<CardIconColor>() : nullptr)
        itemIcon->color = own->iconColor;
    CardIconDetail::ApplyDetailSprite(*itemIcon, card, true);
}

void ShopCard::SetColorable(bool value) {
    if (colorableTag) colorableTag->sceneObject->SetActive(value);
}

void ShopCard::SetPrice(int32_t value) {
    price = value;
    if (!priceTag) return;
    priceTag->SetPrice(value);
    if (value > 0) priceTag->sceneObject->SetActive(true);
}

// While locked the flag is still stored, and only the look is left alone.
void ShopCard::SetSoldOut(bool value) {
    if (soldOut == value) return;
    soldOut = value;
    if (locked) return;
    if (soldOutTag) soldOutTag->SetActive(value);
    if (priceTagImage) priceTagImage->sceneObject->SetActive(!value);
    if (!HasOwnColor()) TintIcon(value ? SOLD_OUT_TINT_COLOR : Color{});
    if (value) SetIsNewItem(false);
}

void ShopCard::SetLocked(bool value) {
    if (locked == value) return;
    locked = value;
    if (lockedImage) lockedImage->SetActive(value);
    if (!value) return;
    // Undoes what SetSoldOut may have done before. When it is called after locking it returns
    // before the look, so locked wins in either order.
    if (soldOutTag) soldOutTag->SetActive(false);
    if (priceTagImage) {
        priceTagImage->sceneObject->SetActive(true);
        priceTagImage->color = PRICETAG_LOCKED_COLOR;
    }
    if (!HasOwnColor()) TintIcon(LOCKED_TINT_COLOR);
    if (button) button->SetInteractable(false);
}

void ShopCard::SetIsNewItem(bool value) {
    if (isNewItem == value) return;
    isNewItem = value;
    if (newItemBadge) newItemBadge->SetActive(value);
}

void ShopCard::SetTooExpensive(bool value) {
    if (tooExpensive == value) return;
    tooExpensive = value;
    if (locked) return;
    // The sold-out tint must survive a change of affordability; the price tag's colour changes all
    // the same.
    if (!HasOwnColor() && !soldOut) TintIcon(value ? SOLD_OUT_TINT_COLOR : Color{});
    if (priceTagImage) priceTagImage->color = value ? PRICETAG_EXPENSIVE_COLOR : PRICETAG_DEFAULT_COLOR;
}

// Call this once the tile's state is set, because a part hidden at that moment is destroyed with
// all below it. Shown parts are searched in turn. The sold-out tag is spared because SetSoldOut
// may need it later.
void ShopCard::RemoveUnusedChildren(Ref<SceneObject> parent) {
    const std::vector<Ref<SceneObject>> children = parent->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->ActiveSelf()) {
            if (*child != soldOutTag) Destroy(*child);
        } else {
            RemoveUnusedChildren(*child);
        }
    }
}

}
