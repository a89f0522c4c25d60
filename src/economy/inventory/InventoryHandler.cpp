#include "economy/inventory/InventoryHandler.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/PlayerAvatarSettings.h"
#include "avatar/items/WearableItem.h"
#include "avatar/items/WearableItemCard.h"
#include "avatar/pets/PlayerPets.h"
#include "core/sound/SoundEngine.h"
#include "economy/AdventureMapCards.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryEquipPopup.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "engine/tween/Tween.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(InventoryItem);
WENDRA_COMPONENT(InventoryHandler);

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

void InventoryItem::SetCard(Ref<Card> value, int count) {
    card = value;
    cardCount = count;
    if (cardPicture) CardIconColor::ShowPicture(*cardPicture, card);
    if (cardCountObj) cardCountObj->SetActive(count > 1);
    if (cardCountText) cardCountText->text = fmt::format("{}", count);
    if (colorableTag) colorableTag->SetActive(card && HasAny(card->features, CardFeature::Colorable));
    const Ref<Image> background = GetComponent<Image>();
    if (!card || !background) return;
    switch (card->Category()) {
    case CardCategory::MAP: background->color = mapCardColor; break;
    case CardCategory::INGAME: background->color = levelCardColor; break;
    case CardCategory::INVENTORY:
    case CardCategory::PETS: background->color = usableCardColor; break;
    case CardCategory::WEARABLE: SetWearableColor(); break;
    default: break;
    }
}

void InventoryItem::SetCardEquipped(bool value) {
    cardEquipped = value;
    if (cardEquippedObj) cardEquippedObj->SetActive(value);
    if (card && (card->Category() == CardCategory::WEARABLE || card->Category() == CardCategory::PETS))
        SetWearableColor();
}

void InventoryItem::SetWearableColor() {
    if (const Ref<Image> background = GetComponent<Image>())
        background->color = cardEquipped ? equippedColor : wearableColor;
}

void InventoryHandler::Describe(Description<InventoryHandler>& d) {
    d.Field("inventoryContents", &InventoryHandler::inventoryContents);
    d.Field("itemPrefab", &InventoryHandler::itemPrefab);
    d.Field("selectedCard", &InventoryHandler::selectedCard);
    d.Field("selectedPicture", &InventoryHandler::selectedPicture);
    d.Field("selectedTitle", &InventoryHandler::selectedTitle);
    d.Field("useButton", &InventoryHandler::useButton);
    d.Field("emptyHint", &InventoryHandler::emptyHint);
    d.Field("equipPopup", &InventoryHandler::equipPopup);
    d.Field("cardUseSound", &InventoryHandler::cardUseSound);
    d.Field("petsTab", &InventoryHandler::petsTab);
    d.Field("tabHighlights", &InventoryHandler::tabHighlights);
    d.Operation("ShowCards", &InventoryHandler::ShowCards);
    d.Operation("ShowWearables", &InventoryHandler::ShowWearables);
    d.Operation("ShowPets", &InventoryHandler::ShowPets);
    d.Operation("UseSelectedCard", &InventoryHandler::UseSelectedCard);
}

bool InventoryHandler::BelongsTo(const CardInfo& card, InventoryTab tab) {
    switch (tab) {
    case InventoryTab::Wearables: return card.cardCategory == CardCategory::WEARABLE;
    case InventoryTab::Pets: return card.cardCategory == CardCategory::PETS;
    case InventoryTab::Cards:
        return card.cardCategory != CardCategory::WEARABLE && card.cardCategory != CardCategory::PETS &&
               card.cardPermanentType != CardPermanentType::PERMANENT_HIDDEN;
    default: return false;
    }
}

void InventoryHandler::OnCreate() {
    if (petsTab && !HasAny(GameSettings::cardSettings.availableCardCategories, CardCategory::PETS))
        petsTab->SetActive(false);
}

void InventoryHandler::OnEnable() {
    if (equipPopup) equipPopup->inventoryHandler = this;
    if (currentTab != InventoryTab::None) Refresh();
}

void InventoryHandler::OnDisable() {
    // A card's turn ends with the panel; the card stays as it was, unused.
    animatingCard = false;
    if (selectedCard) selectedCard->transform->SetLocalEulerAngles(Vec3(0));
}

void InventoryHandler::SetCurrentTab(InventoryTab tab) {
    if (animatingCard) return;
    currentTab = tab;
    if (const Ref<AvatarButtonManager> buttons = FindComponent<AvatarButtonManager>()) buttons->SwitchTab(tab);
    if (equipPopup) equipPopup->sceneObject->SetActive(false);
    for (size_t i = 0; i < tabHighlights.size(); i++)
        if (tabHighlights[i]) tabHighlights[i]->SetActive(static_cast<int>(i) == static_cast<int>(tab));
    Refresh();
}

bool InventoryHandler::IsEquipped(const Ref<Card>& card) const {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    const Ref<WearableItemCard> wearable = card ? card->GetComponent<WearableItemCard>() : nullptr;
    if (card && card->Category() == CardCategory::PETS) return PlayerPets::CurrentPlayerPetID() == card->prefabID;
    return player && wearable && player->avatarSettings() && wearable->HasItemsEquipped(*player->avatarSettings());
}

void InventoryHandler::Refresh() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    std::vector<std::pair<CardInfo, int>> kinds;
    if (player) {
        const bool onTheMap = AdventureMapCards::IsPlayingAdventureMap();
        for (const CardInfo& card : PlayerInventory::Of(*player->progress())->GetCardList()) {
            if (!BelongsTo(card, currentTab)) continue;
            if (onTheMap && AdventureMapCards::IsCardBlacklisted(card.prefabID)) continue;
            const auto same =
                std::ranges::find(kinds, card.prefabID, [](const auto& kind) { return kind.first.prefabID; });
            if (same != kinds.end())
                same->second++;
            else
                kinds.emplace_back(card, 1);
        }
    }
    const int32_t selectedID = selectedItem && selectedItem->GetCard() ? selectedItem->GetCard()->prefabID : 0;
    currentItems.clear();
    selectedItem = nullptr;
    for (const Ref<SceneObject>& child : inventoryContents->Children())
        Destroy(child);
    for (const auto& [card, count] : kinds) {
        const Ref<Card> object = CardsMap::Instance().GetCard(card);
        if (!object) continue;
        const Ref<InventoryItem> item = Clone(itemPrefab, inventoryContents);
        item->sceneObject->SetActive(true);
        item->sceneObject->name = card.name;
        item->SetCard(object, count);
        item->SetCardEquipped(IsEquipped(object));
        if (const Ref<Button> button = item->GetComponent<Button>())
            button->onClick.Add(this, [this, item] { HandleItemClicked(item); });
        currentItems.push_back(item);
        if (card.prefabID == selectedID) selectedItem = item;
    }
    if (emptyHint) emptyHint->SetActive(currentItems.empty());
    // The panel opens with a card in view: the one chosen before, or else the first.
    if (!selectedItem && !currentItems.empty()) selectedItem = currentItems.front();
    SelectItem(selectedItem);
}

void InventoryHandler::SelectItem(Ref<InventoryItem> item) {
    selectedItem = item;
    const Ref<Card> card = item ? item->GetCard() : nullptr;
    if (selectedCard) selectedCard->SetActive(static_cast<bool>(card));
    if (card) {
        if (selectedPicture) CardIconColor::ShowPicture(*selectedPicture, card);
        if (selectedTitle) selectedTitle->text = card->TranslatedTitle();
    }
    // Which cards may be used here is the module's choice; it hears of the selection and shows the button.
    if (useButton) useButton->sceneObject->SetActive(false);
    OnCardChanged(card);
}

void InventoryHandler::HandleItemClicked(Ref<InventoryItem> item) {
    if (animatingCard || !item) return;
    if (item != selectedItem) SelectItem(item);
    if (!equipPopup || (currentTab != InventoryTab::Wearables && currentTab != InventoryTab::Pets)) return;
    const Ref<SceneObject> avatarObject = PlayerAvatar::FindActivePlayerAvatar();
    const Ref<PlayerAvatar> avatar = avatarObject ? avatarObject->GetComponent<PlayerAvatar>() : nullptr;
    const bool wearables = currentTab == InventoryTab::Wearables;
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
    if (!card->Use()) {
        Log::Error("Failed to use wearable card: {}", card->sceneObject->name);
        return;
    }
    item->SetCardEquipped(equipped);
    if (equipped) CleanEquippedMarkers(*wearable);
    if (HasAny(card->features, CardFeature::Colorable) && equipPopup) equipPopup->ShowColorChooser(equipped);
}

void InventoryHandler::CleanEquippedMarkers(const WearableItemCard& worn) {
    for (const Ref<WearableItem>& definition : worn.itemDefinitions) {
        if (!definition) continue;
        for (const Ref<InventoryItem>& tile : currentItems) {
            const Ref<Card> card = tile->GetCard();
            if (!card || !HasAny(card->Category(), CardCategory::WEARABLE) || !tile->CardEquipped() ||
                tile == selectedItem)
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
    Log::Info("<color=orange>{}pet {}</color>", equipped ? "Activated " : "Deactivated ", card->sceneObject->name);
    RefreshPetEquippedMarkers();
}

void InventoryHandler::RefreshPetEquippedMarkers() {
    for (const Ref<InventoryItem>& tile : currentItems)
        if (tile->GetCard() && tile->GetCard()->Category() == CardCategory::PETS)
            tile->SetCardEquipped(tile->GetCard()->prefabID == PlayerPets::CurrentPlayerPetID());
}

void InventoryHandler::UseSelectedCard() {
    const Ref<Card> card = selectedItem ? selectedItem->GetCard() : nullptr;
    if (!card || animatingCard) return;
    if (SoundEngine::HasInstance()) SoundEngine::Instance()->PlayClickEffect();
    OnCardActivated(card);
    if (card->Category() == CardCategory::INVENTORY) StartRoutine(UseCurrentCard(card));
}

Routine InventoryHandler::UseCurrentCard(Ref<Card> card) {
    const Ref<InventoryHandler> self = this;
    animatingCard = true;
    if (useButton) useButton->sceneObject->SetActive(false);
    if (cardUseSound && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(cardUseSound, 1, 1);
    co_await RotateCard(90, 0.4f, Ease::CubicIn);
    if (!self) co_return;
    selectedCard->transform->SetLocalEulerAngles({0, -90, 0});
    // The card that was pressed, whatever the selection is by now.
    if (card) card->Use();
    selectedItem = nullptr;
    co_await RotateCard(0, 0.4f, Ease::CubicOut);
    if (!self) co_return;
    animatingCard = false;
    Refresh();
    AvatarButtonManager::UpdateButtonsAvailability();
}

Routine InventoryHandler::RotateCard(float targetAngle, float duration, Ease ease) {
    if (!selectedCard) co_return;
    co_await TweenLocalRotation(selectedCard->transform, {0, targetAngle, 0}, duration).Ease(ease);
}

}
