#pragma once

#include "economy/CardInfo.h"
#include "economy/cards/BaseInventory.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

namespace WendraGame {

class Button;
class CanvasLabel;
class Image;
class InventoryEquipPopup;
class WearableItemCard;

/// One tile of the inventory's grid: a kind of card the player owns, with how many and whether it is worn.
class InventoryItem : public Component {
public:
    static void Describe(Description<InventoryItem>& d);

    Ref<Card> GetCard() const { return card; }
    void SetCard(Ref<Card> value, int count);
    int CardCount() const { return cardCount; }
    bool CardEquipped() const { return cardEquipped; }
    void SetCardEquipped(bool value);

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

private:
    void SetWearableColor();

    Ref<Card> card;
    int cardCount = 0;
    bool cardEquipped = false;
};

/// The inventory panel: the cards the current player owns on three tabs, the large view of the tapped one, and its
/// use or wear button. Wearing and using go through `Card::Use`, so a worn item is saved with the avatar and a used
/// coin bag leaves the inventory. It is shown and hidden by its module's InventoryActivator.
class InventoryHandler : public BaseInventory {
public:
    static void Describe(Description<InventoryHandler>& d);

    InventoryTab CurrentTab() const override { return currentTab; }
    /// Fills the grid again.
    void SetCurrentTab(InventoryTab tab) override;
    void ShowCards() { SetCurrentTab(InventoryTab::Cards); }
    void ShowWearables() { SetCurrentTab(InventoryTab::Wearables); }
    void ShowPets() { SetCurrentTab(InventoryTab::Pets); }
    /// Fills the grid with the owned cards of the tab, one tile for each kind.
    void Refresh();
    Ref<InventoryItem> SelectedItem() const { return selectedItem; }
    void SelectItem(Ref<InventoryItem> item);
    /// A tile tapped: selects it, and for a wearable or a pet opens the equip popup out of it.
    void HandleItemClicked(Ref<InventoryItem> item);
    /// The large card's button: uses the card it shows, with a turn of the card; taps wait until it has turned.
    void UseSelectedCard();
    bool AnimatingCard() const { return animatingCard; }
    /// The equip popup's actions.
    void OnEquipWearable(Ref<InventoryItem> item, bool equipped);
    void OnEquipPet(Ref<InventoryItem> item, bool equipped);
    const std::vector<Ref<InventoryItem>>& CurrentItems() const { return currentItems; }
    /// The cards of a tab, as `Cards`, `Wearables` and `Pets` show them; hidden ones are left out.
    static bool BelongsTo(const CardInfo& card, InventoryTab tab);

    Ref<SceneObject> inventoryContents;
    Ref<InventoryItem> itemPrefab;
    Ref<SceneObject> selectedCard;
    Ref<Image> selectedPicture;
    Ref<CanvasLabel> selectedTitle;
    Ref<Button> useButton;
    Ref<SceneObject> emptyHint;
    Ref<InventoryEquipPopup> equipPopup;
    AudioClipPtr cardUseSound;
    /// Hidden in an edition without pets.
    Ref<SceneObject> petsTab;
    /// The tab buttons' highlights, in tab order.
    std::vector<Ref<SceneObject>> tabHighlights;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsEquipped(const Ref<Card>& card) const;
    void CleanEquippedMarkers(const WearableItemCard& worn);
    void RefreshPetEquippedMarkers();
    Routine UseCurrentCard(Ref<Card> card);
    Routine RotateCard(float targetAngle, float duration, Ease ease);

    InventoryTab currentTab = InventoryTab::None;
    std::vector<Ref<InventoryItem>> currentItems;
    Ref<InventoryItem> selectedItem;
    bool animatingCard = false;
};

}
