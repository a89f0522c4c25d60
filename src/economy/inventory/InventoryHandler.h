#pragma once

#include "economy/cards/BaseInventory.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace WendraGame {

class AvatarButtonManager;
class CoinCounterNew;
class InventoryCard;
class InventoryContents;
class InventoryEquipPopup;
class InventoryInfoPanelSwitcher;
class InventoryItem;
class PlayerAvatar;
class Scrollbar;
class WearableItemCard;
struct CardInfo;

/// The inventory panel: the cards the current player owns on three tabs, the large view of the tapped card with its
/// use button, and on the wearables and pets tabs the current pet in the info panel. Wearing and using go through
/// `Card::Use`, so a worn item is saved with the avatar and a used coin bag leaves the inventory. It is shown and
/// hidden by its module's InventoryActivator.
class InventoryHandler : public BaseInventory {
public:
    static void Describe(Description<InventoryHandler>& d);

    InventoryTab CurrentTab() const override { return currentTab; }
    /// A new tab fills the grid again; the button bar hears of every write.
    void SetCurrentTab(InventoryTab tab) override;
    void ShowCards() { SetCurrentTab(InventoryTab::Cards); }
    void ShowWearables() { SetCurrentTab(InventoryTab::Wearables); }
    void ShowPets() { SetCurrentTab(InventoryTab::Pets); }
    Ref<InventoryContents> Contents() const { return inventoryContents; }
    void SetContents(Ref<InventoryContents> contents);
    /// Fills the grid with the owned cards of the tab and selects the first.
    void LoadInventory();
    Ref<InventoryItem> SelectedItem() const;
    void SetSelectedItem(Ref<InventoryItem> item);
    /// Hides the use button and tells the module which card is chosen; the module offers the button again.
    void SelectionChanged();
    /// A tile tapped: selects it, and for a wearable or a pet opens the equip popup out of it.
    void HandleItemClicked(Ref<InventoryItem> item);
    /// The large card's button: uses the card it shows, with a turn of the card; taps wait until it has turned.
    void HandleCardUseButtonClicked();
    bool AnimatingCard() const { return animatingCard; }
    /// The equip popup's actions.
    void OnEquipWearable(Ref<InventoryItem> item, bool equipped);
    void OnEquipPet(Ref<InventoryItem> item, bool equipped);
    void ShowPetInInfoPanel(int32_t petAssetID);
    Ref<SceneObject> CurrentPet() const { return currentPet; }
    const std::vector<Ref<InventoryItem>>& CurrentItems() const;
    /// The cards of a tab, as `Cards`, `Wearables` and `Pets` show them; hidden ones are left out.
    static bool BelongsTo(const CardInfo& card, InventoryTab tab);

    Ref<InventoryContents> inventoryContents;
    Ref<Scrollbar> inventoryContentsScrollbar;
    Ref<InventoryInfoPanelSwitcher> infoPanelSwitcher;
    Ref<InventoryCard> selectedCard;
    /// The figure that wears what is chosen here; when the panel has none of its own, the module's.
    Ref<PlayerAvatar> panelAvatar;
    Ref<InventoryEquipPopup> equipPopup;
    Ref<AvatarButtonManager> buttonManager;
    Ref<CoinCounterNew> coinCounter;
    /// Where the current pet stands in the info panel.
    Ref<SceneObject> petHolder;
    Ref<SceneObject> emptyHint;
    /// Hidden in an edition without pets.
    Ref<SceneObject> petsTab;
    /// The tab buttons' highlights, in tab order.
    std::vector<Ref<SceneObject>> tabHighlights;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CleanEquippedMarkers(const WearableItemCard& worn);
    void RefreshPetEquippedMarkers();
    Routine UseCurrentCard(Ref<Card> card);

    bool coinCounterIndicatorWasEnabled = false;
    bool coinCounterCanAnimateWasEnabled = false;
    InventoryTab currentTab = InventoryTab::None;
    Ref<SceneObject> currentPet;
    int32_t currentPetID = 0;
    bool animatingCard = false;
};

}
