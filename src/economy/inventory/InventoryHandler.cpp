/*
 * Runs the inventory panel: it picks the player's cards for the current tab, fills the grid,
 * tracks the selection and carries out using and equipping. SetCurrentTab and OnEnable lead to
 * LoadInventory, which refills the tiles and selects the first one. Taps arrive from
 * InventoryContents and either just select a card or also open the equip popup, whose callback
 * returns to OnEquipWearable or OnEquipPet. The selection itself is kept in `selectedCard`. While
 * `animatingCard` is set, taps, tab changes and further uses are ignored.
 */
#include "economy/inventory/InventoryHandler.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/items/WearableItem.h"
#include "avatar/pets/PlayerPets.h"
#include "core/sound/SoundEngine.h"
#include "economy/AdventureMapCards.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/PetCardBehaviour.h"
#include "economy/cards/WearableItemCard.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryEquipPopup.h"
#include "economy/inventory/InventoryPanels.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "ui/limits/ExtraActivityLimits.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(InventoryHandler);

void InventoryHandler::Describe(Description<InventoryHandler>& d) {
    d.Field("inventoryContents", &InventoryHandler::inventoryContents);
    d.Field("inventoryContentsScrollbar", &InventoryHandler::inventoryContentsScrollbar);
    d.Field("infoPanelSwitcher", &InventoryHandler::infoPanelSwitcher);
    d.Field("selectedCard", &InventoryHandler::selectedCard);
    d.Field("panelAvatar", &InventoryHandler::panelAvatar);
    d.Field("equipPopup", &InventoryHandler::equipPopup);
    d.Field("buttonManager", &InventoryHandler::buttonManager);
    d.Field("coinCounter", &InventoryHandler::coinCounter);
    d.Field("petHolder", &InventoryHandler::petHolder);
    d.Field("emptyHint", &InventoryHandler::emptyHint);
    d.Field("petsTab", &InventoryHandler::petsTab);
    d.Field("tabHighlights", &InventoryHandler::tabHighlights);
    d.Operation("ShowCards", &InventoryHandler::ShowCards);
    d.Operation("ShowWearables", &InventoryHandler::ShowWearables);
    d.Operation("ShowPets", &InventoryHandler::ShowPets);
    d.Operation("HandleCardUseButtonClicked", &InventoryHandler::HandleCardUseButtonClicked);
}

// Hidden permanent cards belong to no tab. The default branch takes whatever is neither wearable
// nor pet, so a new category would turn up among the cards.
bool InventoryHandler::BelongsTo(const CardInfo& card, InventoryTab tab) {
    if (card.cardPermanentType == CardPermanentType::PERMANENT_HIDDEN) return false;
    switch (tab) {
    case InventoryTab::Wearables: return card.cardCategory == CardCategory::WEARABLE;
    case InventoryTab::Pets: return card.cardCategory == CardCategory::PETS;
    default: return card.cardCategory != CardCategory::WEARABLE && card.cardCategory != CardCategory::PETS;
    }
}

void InventoryHandler::OnCreate() {
    animatingCard = false;
    if (petsTab && !HasAny(GameSettings::cardSettings.availableCardCategories, CardCategory::PETS))
        petsTab->SetActive(false);
    // Passing the field to its own setter subscribes to the contents already assigned. The setter
    // removes the handler before adding it, so it is registered once.
    SetContents(inventoryContents);
}

void InventoryHandler::OnDestroy() {
    SetContents(nullptr);
}

// Going through this setter keeps the click subscription on the current contents alone; OnDestroy
// passes null to give it up.
void InventoryHandler::SetContents(Ref<InventoryContents> contents) {
    if (inventoryContents)
        inventoryContents->InventoryItemClickedListeners.Remove(this, &InventoryHandler::HandleItemClicked);
    inventoryContents = contents;
    if (inventoryContents)
        inventoryContents->InventoryItemClickedListeners.Add(this, &InventoryHandler::HandleItemClicked);
}

void InventoryHandler::OnEnable() {
    if (coinCounter) {
        // The counter's own settings are saved here and put back in OnDisable, so the panel
        // changes them only while it is open.
        coinCounterIndicatorWasEnabled = coinCounter->showChangeIndicator;
        coinCounterCanAnimateWasEnabled = coinCounter->CanAnimate;
        coinCounter->showChangeIndicator = true;
        coinCounter->CanAnimate = true;
    }
    if (equipPopup) equipPopup->inventoryHandler = this;
    // Before the first tab is chosen there is nothing to load; SetCurrentTab does it then. On a
    // later opening this refreshes the tab that was left.
    if (currentTab != InventoryTab::None) LoadInventory();
    if (infoPanelSwitcher)
        infoPanelSwitcher->ShowHideObjects(currentTab == InventoryTab::Cards,
                                           currentTab == InventoryTab::Wearables || currentTab == InventoryTab::Pets);
}

void InventoryHandler::OnDisable() {
    if (infoPanelSwitcher) infoPanelSwitcher->ShowHideObjects(false, false);
    if (coinCounter) {
        coinCounter->showChangeIndicator = coinCounterIndicatorWasEnabled;
        coinCounter->CanAnimate = coinCounterCanAnimateWasEnabled;
    }
    // A card's turn ends with the panel; the card stays as it was, unused, and face up for the next opening.
    animatingCard = false;
    if (selectedCard) selectedCard->ResetTurn();
}

void InventoryHandler::SetCurrentTab(InventoryTab tab) {
    // Changing tabs would refill the tiles and replace the selection in the middle of a card's
    // turn.
    if (animatingCard) return;
    if (tab != currentTab) {
        currentTab = tab;
        if (infoPanelSwitcher) infoPanelSwitcher->SwitchTab(tab);
        // A highlight's place in the list must equal the number of its tab in the enum.
        for (size_t i = 0; i < tabHighlights.size(); i++)
            if (tabHighlights[i]) tabHighlights[i]->SetActive(static_cast<int>(i) == static_cast<int>(tab));
        LoadInventory();
    }
    // This runs for an unchanged tab as well, so the buttons are brought in line even when nothing
    // is reloaded.
    const Ref<AvatarButtonManager> buttons = buttonManager ? buttonManager : FindComponent<AvatarButtonManager>();
    if (buttons) buttons->SwitchTab(tab);
}

// The static empty list lets the method return a reference when there are no contents. The list
// behind the reference is refilled by each LoadInventory.
const std::vector<Ref<InventoryItem>>& InventoryHandler::CurrentItems() const {
    static const std::vector<Ref<InventoryItem>> NONE;
    return inventoryContents ? inventoryContents->CurrentItems() : NONE;
}

// The order matters: the hint and the selection both depend on the tiles Populate has just set up.
// Without a player the list is empty, and the grid is still refilled so that old tiles disappear.
void InventoryHandler::LoadInventory() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    std::vector<CardInfo> cards;
    if (player) {
        const bool onTheMap = AdventureMapCards::IsPlayingAdventureMap();
        for (const CardInfo& card : PlayerInventory::Of(*player->progress())->GetCardList())
            if (BelongsTo(card, currentTab) && !(onTheMap && AdventureMapCards::IsCardBlacklisted(card.prefabID)))
                cards.push_back(card);
    }
    if (inventoryContents) inventoryContents->Populate(cards, *this);
    // An asset ID of 0 means there is no pet to show. The figure is prepared whichever tab is
    // open.
    if (const int32_t pet = PlayerPets::CurrentPlayerPetAssetID(); pet != 0) ShowPetInInfoPanel(pet);
    // Active children are counted rather than owned tiles, so silhouettes alone are enough to keep
    // the hint hidden.
    if (emptyHint && inventoryContents)
        emptyHint->SetActive(std::ranges::none_of(inventoryContents->sceneObject->Children(),
                                                  [](const Ref<SceneObject>& tile) { return tile->ActiveSelf(); }));
    // A tab without cards chooses nothing, so that no card of another tab stays offered.
    SetSelectedItem(CurrentItems().empty() ? nullptr : CurrentItems().front());
    SelectionChanged();
    if (inventoryContentsScrollbar) {
        inventoryContentsScrollbar->SetValue(0);
        inventoryContentsScrollbar->size = 1;
    }
}

Ref<InventoryItem> InventoryHandler::SelectedItem() const {
    return selectedCard ? selectedCard->SelectedItem() : nullptr;
}

void InventoryHandler::SetSelectedItem(Ref<InventoryItem> item) {
    if (selectedCard) selectedCard->SetSelectedItem(item);
}

void InventoryHandler::SelectionChanged() {
    // Selecting a usable card has just switched the button on through SetShowCardContent. It is
    // switched off before OnCardChanged, so the button stays off unless something enables it for
    // this card. An empty selection is announced with null.
    if (selectedCard) selectedCard->SetEnableSelecting(false);
    const Ref<InventoryItem> item = SelectedItem();
    OnCardChanged(item ? item->GetCard() : nullptr);
}

void InventoryHandler::HandleItemClicked(Ref<InventoryItem> item) {
    if (animatingCard || !item) return;
    // Tapping the selected tile again skips the announcement but still goes on to the popup.
    // Selecting comes first because CleanEquippedMarkers relies on the tapped tile being the
    // selected one.
    if (item != SelectedItem()) {
        SetSelectedItem(item);
        SelectionChanged();
    }
    if (!equipPopup || (currentTab != InventoryTab::Wearables && currentTab != InventoryTab::Pets)) return;
    // The kind is fixed at the moment of the tap and captured by the callback, so it does not
    // depend on the tab at the time the switch is pressed.
    const bool wearables = currentTab == InventoryTab::Wearables;
    Ref<PlayerAvatar> avatar = panelAvatar;
    if (!avatar)
        if (const Ref<SceneObject> found = PlayerAvatar::FindActivePlayerAvatar())
            avatar = found->GetComponent<PlayerAvatar>();
    equipPopup->PopulatePopup(item, avatar, [this, wearables](Ref<InventoryItem> tile, bool equipped) {
        if (wearables)
            OnEquipWearable(tile, equipped);
        else
            OnEquipPet(tile, equipped);
    });
    equipPopup->ShowPopup(item->transform->Position());
}

void InventoryHandler::OnEquipWearable(Ref<InventoryItem> item, bool equipped) {
    const Ref<Card> card = item->GetCard();
    const Ref<WearableItemCard> wearable = card ? card->GetComponent<WearableItemCard>() : nullptr;
    if (!wearable) throw InvalidOperationException("OnEquipWearable expects wearable card!");
    // The same Use call serves putting on and taking off; `equipped` only decides the marker and
    // the colour chooser. If it fails, the tile keeps its marker.
    if (!card->Use()) {
        Log::Error("Failed to use wearable card: {}", card->sceneObject->name);
        return;
    }
    item->SetCardEquipped(equipped);
    if (equipped) CleanEquippedMarkers(*wearable);
    if (item->Colorable() && equipPopup) equipPopup->ShowColorChooser(equipped);
}

// Changes markers only, and takes nothing off. Each definition of the worn card is checked by its
// slots, so a card with two definitions clears the markers of tiles that share a slot with either.
void InventoryHandler::CleanEquippedMarkers(const WearableItemCard& worn) {
    for (const Ref<WearableItem>& definition : worn.itemDefinitions) {
        if (!definition) continue;
        for (const Ref<InventoryItem>& tile : CurrentItems()) {
            const Ref<Card> card = tile->GetCard();
            // The selected tile is the one just put on. It uses its own slots, so without this
            // exception it would lose its marker at once.
            if (!card || !HasAny(card->Category(), CardCategory::WEARABLE) || !tile->CardEquipped() ||
                tile == SelectedItem())
                continue;
            const Ref<WearableItemCard> other = card->GetComponent<WearableItemCard>();
            if (other && other->UsesSlots(definition->UsedSlots())) tile->SetCardEquipped(false);
        }
    }
}

void InventoryHandler::OnEquipPet(Ref<InventoryItem> item, bool equipped) {
    const Ref<Card> card = item->GetCard();
    if (!card || !card->CanUse() || !card->Use()) {
        Log::Error("Could not use pet card {}", card ? card->sceneObject->name : std::string());
        return;
    }
    const Ref<PetCardBehaviour> pet = card->GetComponent<PetCardBehaviour>();
    // After Use, PlayerPets decides what is shown, not the switch; `equipped` only words the log
    // line. If this card is not the current pet, the figure is hidden but kept for a later
    // showing.
    if (pet && card->prefabID == PlayerPets::CurrentPlayerPetID())
        ShowPetInInfoPanel(pet->petAsset.PetAssetID());
    else if (currentPet)
        currentPet->SetActive(false);
    Log::Info("<color=orange>{}pet {}</color>", equipped ? "Activated " : "Deactivated ", card->sceneObject->name);
    RefreshPetEquippedMarkers();
}

// Every pet tile is compared with the current pet again, so the tile of the previous pet loses its
// marker when another takes over.
void InventoryHandler::RefreshPetEquippedMarkers() {
    for (const Ref<InventoryItem>& tile : CurrentItems())
        if (tile->GetCard() && tile->GetCard()->Category() == CardCategory::PETS)
            tile->SetCardEquipped(tile->GetCard()->prefabID == PlayerPets::CurrentPlayerPetID());
}

// Takes a pet asset ID, which is not the prefabID used to compare cards. Asking for the figure
// already built only switches it on, which saves a new clone.
void InventoryHandler::ShowPetInInfoPanel(int32_t petAssetID) {
    if (petAssetID == currentPetID) {
        if (currentPet) currentPet->SetActive(true);
        return;
    }
    if (currentPet) Destroy(currentPet);
    currentPet = nullptr;
    const Ref<PetAsset> asset = PlayerPets::Instance().GetPetAsset(petAssetID);
    if (!asset || !asset->inventoryPetPrefab || !petHolder) {
        Log::Warning("Couldn't get pet asset for pet asset ID {}", petAssetID);
        return;
    }
    currentPet = Clone(asset->inventoryPetPrefab, petHolder);
    currentPet->SetActive(true);
    currentPetID = petAssetID;
    // The figure and its children take the avatar's layer, so both are treated alike by whatever
    // works by layer.
    if (panelAvatar) GameObjectExtensions::SetLayerRecursively(currentPet, panelAvatar->sceneObject->layer);
    currentPet->transform->SetLocalPosition(asset->stationaryOffset);
}

void InventoryHandler::HandleCardUseButtonClicked() {
    if (LimitExtraActivitiesHandler::HandleRestriction()) return;
    const Ref<InventoryItem> item = SelectedItem();
    const Ref<Card> card = item ? item->GetCard() : nullptr;
    // The lock stops a second press from using the same card twice while it turns.
    if (!card || animatingCard) return;
    if (SoundEngine::HasInstance()) SoundEngine::Instance()->PlayClickEffect();
    // Every kind of card is announced here, but only INVENTORY cards go on to turn and be used by
    // this panel.
    OnCardActivated(card);
    if (card->Category() == CardCategory::INVENTORY) StartRoutine(UseCurrentCard(card));
}

// `selectedCard` is set here, because the caller found the card through SelectedItem, which
// returns null without it. The card is passed along, so the turn uses the pressed one whatever is
// selected later.
Routine InventoryHandler::UseCurrentCard(Ref<Card> card) {
    const Ref<InventoryHandler> self = this;
    // Set before the first wait, so no tap can slip in between the press and the turn. OnDisable
    // clears it too, if the panel closes first.
    animatingCard = true;
    selectedCard->SetEnableSelecting(false);
    co_await selectedCard->PlayCardEffect(card);
    if (!self) co_return;
    animatingCard = false;
    // The turn has cleared the selection and Use may have changed what the player owns, so the
    // tiles are rebuilt and the first remaining card is selected.
    LoadInventory();
    AvatarButtonManager::UpdateButtonsAvailability();
}

}
