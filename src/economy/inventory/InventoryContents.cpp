/*
 * Fills the inventory's grid with tiles and keeps its cells fitted to the space. Populate hides
 * every child, then takes tiles by position through TakeTile, merges repeated cards into one tile
 * with a count, marks what is worn and raises InventoryChangedListeners with the owned tiles. A
 * tap passes the activity limit before it reaches InventoryItemClickedListeners. Separately,
 * OnLateUpdate watches the grid's size and calls FitCells when it changes.
 */
#include "economy/inventory/InventoryContents.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/PlayerAvatarSettings.h"
#include "avatar/pets/PlayerPets.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/WearableItemCard.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "shell/RobotClicks.h"
#include "shell/settings/GameSettings.h"
#include "ui/layout/ResolutionChange.h"
#include "ui/limits/ExtraActivityLimits.h"

#include <fmt/format.h>

#include <map>

namespace WendraGame {

WENDRA_COMPONENT(InventoryItem);
WENDRA_COMPONENT(InventoryContents);

void InventoryItem::Describe(Description<InventoryItem>& d) {
    d.Field("cardCountObj", &InventoryItem::cardCountObj);
    d.Field("cardCountText", &InventoryItem::cardCountText);
    d.Field("cardEquippedObj", &InventoryItem::cardEquippedObj);
    d.Field("cardPicture", &InventoryItem::cardPicture);
    d.Field("colorableTag", &InventoryItem::colorableTag);
    d.Field("wearableColor", &InventoryItem::wearableColor);
    d.Field("equippedColor", &InventoryItem::equippedColor);
    d.Field("levelCardColor", &InventoryItem::levelCardColor);
    d.Field("mapCardColor", &InventoryItem::mapCardColor);
    d.Field("usableCardColor", &InventoryItem::usableCardColor);
}

void InventoryItem::OnCreate() {
    SetCardCount(cardCount);
    if (cardEquippedObj) cardEquippedObj->SetActive(false);
}

// The card has to be set first, because SetCardEquipped picks the tile's colour by the card's
// category. Count and marker are reset since the tile may have shown another card before.
void InventoryItem::InitItem(Ref<Card> value) {
    SetCard(value);
    SetCardCount(1);
    SetCardEquipped(false);
}

void InventoryItem::SetCard(Ref<Card> value) {
    card = value;
    if (cardPicture) {
        CardIconColor::ShowPicture(*cardPicture, card);
        CardIconDetail::ApplyDetailSprite(*cardPicture, card, true);
    }
    sceneObject->name = card ? card->sceneObject->name : "(Invalid card)";
    const Ref<Image> background = GetComponent<Image>();
    if (!card || !background) return;
    // A pet gets `usableCardColor` only until SetCardEquipped next runs, which replaces it with
    // the worn or unworn colour; InitItem does that at once.
    switch (card->Category()) {
    case CardCategory::MAP: background->color = mapCardColor; break;
    case CardCategory::INGAME: background->color = levelCardColor; break;
    case CardCategory::INVENTORY:
    case CardCategory::PETS: background->color = usableCardColor; break;
    case CardCategory::WEARABLE: SetWearableColor(); break;
    default: break;
    }
}

// The badge appears from two cards up. At 0 or 1 it is hidden and its text is left as it was.
void InventoryItem::SetCardCount(int value) {
    cardCount = value;
    if (cardCountText && value > 1) cardCountText->text = fmt::format("{}", value);
    if (cardCountObj) cardCountObj->SetActive(value > 1);
}

void InventoryItem::SetCardEquipped(bool value) {
    cardEquipped = value;
    if (cardEquippedObj) cardEquippedObj->SetActive(value);
    // Other categories keep the colour SetCard gave them; wearables and pets show their state
    // through the background too.
    if (card && (card->Category() == CardCategory::WEARABLE || card->Category() == CardCategory::PETS))
        SetWearableColor();
}

bool InventoryItem::Colorable() const {
    return colorableTag && colorableTag->ActiveSelf();
}

void InventoryItem::SetColorable(bool value) {
    if (colorableTag) colorableTag->SetActive(value);
}

void InventoryItem::SetWearableColor() {
    if (const Ref<Image> background = GetComponent<Image>())
        background->color = cardEquipped ? equippedColor : wearableColor;
}

void InventoryContents::Describe(Description<InventoryContents>& d) {
    d.Field("itemPrefab", &InventoryContents::itemPrefab);
    d.Field("spacerPanel", &InventoryContents::spacerPanel);
}

void InventoryContents::OnCreate() {
    layout = GetComponent<GridLayoutGroup>();
    if (layout) layoutRows = layout->constraintCount;
}

// A new tile is appended as the last child, which is at or before `index`. Populate asks with
// rising indexes, so one fill never hands out the same tile twice, even when repeated cards leave
// gaps.
Ref<InventoryItem> InventoryContents::TakeTile(size_t index, bool clickable, size_t ownedCount) {
    const std::vector<Ref<SceneObject>> children = sceneObject->Children();
    Ref<InventoryItem> tile;
    if (index < children.size()) {
        tile = children[index]->GetComponent<InventoryItem>();
        // Populate has hidden all children beforehand, so a reused tile must be switched on again.
        tile->sceneObject->SetActive(true);
    } else {
        tile = Clone(itemPrefab, sceneObject);
        tile->sceneObject->SetActive(true);
        // Together the tiles weigh about as much as any other thing the robot may tap.
        if (clickable) RobotClicks::SetProbability(tile->sceneObject, 1.0f / static_cast<float>(ownedCount));
    }
    if (const Ref<Button> button = tile->GetComponent<Button>()) {
        // A reused tile still carries the handler of its last fill; without clearing, one tap
        // would be reported several times. The button is set on each fill because a tile can
        // change between owned card and silhouette.
        button->onClick.Clear();
        button->interactable = clickable;
        if (clickable) button->onClick.Add(this, [this, tile] { HandleItemClicked(tile); });
    }
    return tile;
}

// `currentItems` is emptied and refilled in place, so a reference obtained from CurrentItems
// changes under its holder; do not call this while looping over it.
void InventoryContents::Populate(const std::vector<CardInfo>& cards, const InventoryHandler& inventoryHandler) {
    currentItems.clear();
    std::map<int32_t, Ref<InventoryItem>> tiles;
    std::vector<CardInfo> silhouettes;
    const bool showSilhouettes = inventoryHandler.CurrentTab() == BaseInventory::InventoryTab::Pets &&
                                 GameSettings::uiSettings.showPetSilhouettes;
    // The list starts with every pet in the filtered card list. Owned ones are struck out in the
    // loop below, and what remains is drawn as silhouettes.
    if (showSilhouettes)
        for (const CardInfo& card : CardsMap::Instance().GetFilteredCardInfoList())
            if (card.cardCategory == CardCategory::PETS) silhouettes.push_back(card);
    const Ref<SceneObject> avatarObject = PlayerAvatar::FindActivePlayerAvatar();
    const Ref<PlayerAvatar> avatar = avatarObject ? avatarObject->GetComponent<PlayerAvatar>() : nullptr;
    const Shared<PlayerAvatarSettings> settings = avatar ? avatar->playerAvatarSettings() : nullptr;
    for (const Ref<SceneObject>& child : sceneObject->Children())
        child->SetActive(false);
    const int32_t currentPet = PlayerPets::CurrentPlayerPetID();
    for (const CardInfo& entry : cards) {
        // Cards are the same kind when their prefabID matches. For IDs 7, 7, 9 the first makes a
        // tile, the second raises its count to 2, and the third asks TakeTile for index 2.
        if (const auto same = tiles.find(entry.prefabID); same != tiles.end()) {
            same->second->SetCardCount(same->second->CardCount() + 1);
            continue;
        }
        // A tile keeps the place of its entry in the owned list, so a repeated card leaves a place unused.
        const Ref<InventoryItem> tile = TakeTile(static_cast<size_t>(&entry - cards.data()), true, cards.size());
        const Ref<Card> card = CardsMap::Instance().GetCard(entry);
        tile->InitItem(card);
        tile->SetColorable(HasAny(entry.features, CardFeature::Colorable));
        tiles.emplace(entry.prefabID, tile);
        currentItems.push_back(tile);
        if (card->Category() == CardCategory::WEARABLE && settings) {
            if (const Ref<WearableItemCard> wearable = card->GetComponent<WearableItemCard>())
                tile->SetCardEquipped(wearable->HasItemsEquipped(*settings));
        } else if (card->Category() == CardCategory::PETS) {
            // Compared by prefabID, the ID that PlayerPets reports for the current pet.
            tile->SetCardEquipped(card->prefabID == currentPet);
            const auto owned = std::ranges::find(silhouettes, card->prefabID, &CardInfo::prefabID);
            if (owned != silhouettes.end()) silhouettes.erase(owned);
        }
    }
    // Silhouettes take the places after the whole owned list, so they cannot collide with an owned
    // tile. They are not clickable, which also keeps TakeTile from dividing by `ownedCount` when
    // no card is owned.
    for (size_t j = 0; j < silhouettes.size(); j++) {
        const Ref<InventoryItem> tile = TakeTile(cards.size() + j, false, cards.size());
        tile->InitItem(CardsMap::Instance().GetCard(silhouettes[j]));
        tile->SetColorable(false);
        // Black at 20 per cent opacity, applied after InitItem has set the picture.
        if (tile->CardPicture()) tile->CardPicture()->color = Color(0, 0, 0, 0.2f);
    }
    InventoryChangedListeners.Raise(currentItems);
}

void InventoryContents::HandleItemClicked(Ref<InventoryItem> item) {
    // A true result means the restriction has dealt with the tap, so listeners never hear of it.
    if (LimitExtraActivitiesHandler::HandleRestriction()) return;
    InventoryItemClickedListeners.Raise(item);
}

// Shares the height left after padding, gaps and spacer among the rows. With a height of 640,
// padding of 10 above and below, spacing 10 and no spacer, three rows give (640 - 20 - 20) / 3 =
// 200 and four give (640 - 20 - 30) / 4 = 147.5. `rows` must be at least 1 and `layout` set.
float InventoryContents::CellSide(int rows) const {
    // The grid's own rectangle is the room it has; the panel around it holds the tabs and the card.
    const float height = GetComponent<RectTransform>()->Size().y - layout->padding.top - layout->padding.bottom -
                         layout->spacing.y * static_cast<float>(rows - 1) -
                         (spacerPanel ? spacerPanel->Size().y : 0.0f);
    return height / static_cast<float>(rows);
}

void InventoryContents::OnLateUpdate() {
    const Ref<RectTransform> own = GetComponent<RectTransform>();
    // `fittedTo` starts at -1, -1, which no real size equals, so the first pass fits the cells;
    // later frames cost only this comparison.
    if (!layout || !own || own->Size() == fittedTo) return;
    fittedTo = own->Size();
    FitCells();
}

void InventoryContents::FitCells() {
    float side = CellSide(layout->constraintCount);
    const Ref<Canvas> canvas = GetComponentInParent<Canvas>();
    // Canvas units become pixels, then inches, then centimetres: a side of 200 at scale 1.5 on a
    // 200 DPI screen is 300 / 200 * 2.54 = 3.81 cm. Without a canvas the result is 0 and no row is
    // added.
    const float centimetres = canvas ? side * canvas->ScaleFactor() / ScreenDPI::DPI() * 2.54f : 0;
    // Comparing with `layoutRows`, the count read in OnCreate, limits the growth to one extra row.
    // In the example above a fourth row brings the side to 147.5, or about 2.81 cm. The added row
    // stays for later fits.
    if (canvas && layout->constraintCount == layoutRows && centimetres > MAX_CELL_CENTIMETRES) {
        layout->constraintCount = layoutRows + 1;
        side = CellSide(layout->constraintCount);
    }
    layout->cellSize = Vec2(side, side);
    Canvas::UpdateAll();
}

}
