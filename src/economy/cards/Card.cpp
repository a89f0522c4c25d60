/*
 * Joins a card's prefab data with the behaviour beside it and the current player's inventory. The
 * behaviour supplies the category, permanence and effect, and Card adds fallbacks for when there
 * is none. Use runs the effect first, then takes the card, plays the sound and raises the events.
 * The icon components draw a card into an Image that may have shown another card before, so they
 * also reset what that one left.
 */
#include "economy/cards/Card.h"

#include "core/sound/SoundEngine.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/CardBehaviours.h"
#include "economy/cards/WearableItemCard.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FlagsField.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_COMPONENT(Card);
WENDRA_COMPONENT(CardActivationSound);
WENDRA_COMPONENT(CardIconColor);
WENDRA_COMPONENT(CardIconDetail);

namespace {

// The fallback serves both an empty key and a key the sheet lacks. Titles fall back to the scene
// object's name.
std::string Translate(const std::string& key, const std::string& sheet, const std::string& fallback) {
    return !key.empty() && Language::Has(key, sheet) ? Language::Get(key, sheet) : fallback;
}

}

void Card::Describe(Description<Card>& d) {
    d.Base<MappedPrefab>();
    d.Field("titleTranslationSheet", &Card::titleTranslationSheet);
    d.Field("titleTranslationKey", &Card::titleTranslationKey);
    d.Field("descriptionTranslationSheet", &Card::descriptionTranslationSheet);
    d.Field("descriptionTranslationKey", &Card::descriptionTranslationKey);
    FlagsField(d, "features", &Card::features);
    d.Field("price", &Card::price);
    d.Field("priceCategory", &Card::priceCategory);
    d.Field("picture", &Card::picture);
    d.Field("pictureOverride", &Card::pictureOverride);
}

std::string Card::TranslatedTitle() const {
    return Translate(titleTranslationKey, titleTranslationSheet, sceneObject->name);
}

std::string Card::TranslatedDescription() const {
    return Translate(descriptionTranslationKey, descriptionTranslationSheet, "");
}

// An override that is not set or does not load gives way to the card's own picture.
std::shared_ptr<Sprite> Card::GetPictureOrOverride() const {
    const auto replacement = pictureOverride.empty() ? nullptr : Resources::Load<Sprite>(pictureOverride);
    return replacement ? replacement : picture;
}

Ref<BaseCardBehaviour> Card::CardBehaviour() const {
    return GetComponent<BaseCardBehaviour>();
}

// Without a behaviour the card counts as used on acquiring, so PlayerInventory::AddCard calls Use,
// which then returns false and has no effect.
CardCategory Card::Category() const {
    return CardBehaviour() ? CardBehaviour()->GetCategory() : CardCategory::USE_ON_ACQUIRE;
}

CardPermanentType Card::PermanentType() const {
    return CardBehaviour() ? CardBehaviour()->GetPermanentType() : CardPermanentType::NOT_PERMANENT;
}

std::string Card::SortingCategory() const {
    return CardBehaviour() ? CardBehaviour()->GetSortingCategory() : "";
}

CardInfo Card::GetCardInfo() const {
    // The values follow the order in which CardInfo declares its members, so a member added in the
    // middle there must be added here too. locked keeps its default, false.
    return {prefabID,        sceneObject->name, Category(), features,
            PermanentType(), SortingCategory(), price,      priceCategory};
}

bool Card::CanUse() const {
    // Needs a current player with progress, even for a card without a behaviour, because both are
    // dereferenced before the checks.
    const PlayerProgress& progress = *PlayerHandler::CurrentPlayer()->progress();
    return CardBehaviour() && PlayerInventory::Of(progress)->HasCard(prefabID) && CardBehaviour()->CanUse();
}

bool Card::Use() {
    if (!CardBehaviour()) return false;
    PlayerProgress& progress = *PlayerHandler::CurrentPlayer()->progress();
    const std::shared_ptr<PlayerInventory> inventory = PlayerInventory::Of(progress);
    // A copy of the list, so `owned` stays valid while RemoveCard erases from the inventory
    // itself.
    const std::vector<CardInfo> cards = inventory->GetCardList();
    const auto owned = std::ranges::find(cards, prefabID, &CardInfo::prefabID);
    // Only a card used on acquiring may work without being owned, as it is used before it is
    // listed.
    if (owned == cards.end() && Category() != CardCategory::USE_ON_ACQUIRE) return false;
    // A behaviour that returns false ends the use here: the card is kept, and there is no sound or
    // event.
    if (!CardBehaviour()->Use()) return false;

    if (owned != cards.end() && !IsPermanent()) {
        // Passes the inventory's own record rather than GetCardInfo(), because RemoveCard compares
        // every field and the prefab's price or name may differ from the catalogue's.
        inventory->RemoveCard(*owned);
        progress.SetSetting(ProgressID::playerInventory, inventory);
    }
    if (const auto sound = GetComponent<CardActivationSound>()) sound->PlayActivationSound();
    // Raised after the inventory is stored, so listeners that read it find a used-up copy already
    // gone. The end of the use is not raised here.
    NotifyUsingStarted();
    NotifyUse();
    return true;
}

void CardActivationSound::Describe(Description<CardActivationSound>& d) {
    d.Field("activationSound", &CardActivationSound::activationSound);
    d.Field("volume", &CardActivationSound::volume);
}

// A card without a WearableItemCard sounds whenever a clip is set; a wearable also needs
// WasEquippedOnUse. Card::Use therefore calls this after the behaviour has run.
void CardActivationSound::PlayActivationSound() const {
    const Ref<WearableItemCard> wearable = GetComponent<WearableItemCard>();
    if (activationSound && (!wearable || wearable->WasEquippedOnUse))
        SoundEngine::Instance()->Play(activationSound, volume);
}

void CardIconColor::Describe(Description<CardIconColor>& d) {
    d.Field("iconColor", &CardIconColor::iconColor);
}

// An empty card clears the sprite, and a card without its own tint resets the colour, so the last
// card's tint does not carry over.
void CardIconColor::ShowPicture(Image& image, const Ref<Card>& card) {
    image.sprite = card ? card->GetPictureOrOverride() : nullptr;
    const Ref<CardIconColor> own = card ? card->GetComponent<CardIconColor>() : nullptr;
    image.color = own ? own->iconColor : Color{};
    // Pictures are reused from card to card, so a detail left by the last one is cleared.
    CardIconDetail::ApplyDetailSprite(image, card, true);
}

void CardIconDetail::Describe(Description<CardIconDetail>& d) {
    d.Field("detailSprite", &CardIconDetail::detailSprite);
    d.Field("detailSpriteColor", &CardIconDetail::detailSpriteColor);
}

void CardIconDetail::ApplyDetailSprite(Image& picture, const Ref<Card>& card, bool forceDetail) {
    const Ref<CardIconDetail> detail = card ? card->GetComponent<CardIconDetail>() : nullptr;
    if (!detail && !forceDetail) return;
    // The first child is taken as the detail whatever its name, so an image used here should have
    // no other child in front.
    Ref<SceneObject> child = picture.sceneObject->ChildCount() > 0 ? picture.sceneObject->Child(0) : nullptr;
    if (!child) {
        // With neither a child nor a detail there is nothing to hide, so no empty child is made.
        if (!detail) return;
        child = SceneObject::Create("CardDetail", picture.sceneObject);
        child->GetOrAddComponent<RectTransform>()->FillParent();
        const Ref<Image> image = child->AddComponent<Image>();
        image->fit = ImageFit::Contain;
        // Keeps the overlay from catching touches meant for the picture beneath it.
        image->raycastTarget = false;
    }
    const Ref<Image> image = child->GetComponent<Image>();
    if (!image) return;
    image->sprite = detail ? detail->detailSprite : nullptr;
    if (detail) image->color = detail->detailSpriteColor;
    // Also shows the child again after a card without a detail hid it, so one child serves card
    // after card.
    child->SetActive(static_cast<bool>(detail));
}

}
