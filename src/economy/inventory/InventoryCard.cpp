/*
 * Shows one chosen card large and plays the turn that uses it. SetSelectedItem fills picture and
 * texts from a tile's card, and SetShowCardContent switches all the parts on or off together, use
 * button included. PlayCardEffect is a routine of three quarter-second-scale turns that swaps the
 * content while the card stands edge-on and uses the card before the last one. Parts that are not
 * set are skipped.
 */
#include "economy/inventory/InventoryCard.h"

#include "core/sound/SoundEngine.h"
#include "economy/cards/Card.h"
#include "economy/inventory/InventoryContents.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "engine/tween/Tween.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(InventoryCard);

void InventoryCard::Describe(Description<InventoryCard>& d) {
    d.Field("cardBackground", &InventoryCard::cardBackground);
    d.Field("cardPicture", &InventoryCard::cardPicture);
    d.Field("useButton", &InventoryCard::useButton);
    d.Field("header", &InventoryCard::header);
    d.Field("description", &InventoryCard::description);
    d.Field("particleEffect", &InventoryCard::particleEffect);
    d.Field("cardUseAudio", &InventoryCard::cardUseAudio);
}

void InventoryCard::OnCreate() {
    SetShowCardContent(true);
    SetSelectedItem(nullptr);
}

// The item is remembered even when its card is a wearable or a pet and nothing is shown, so
// SelectedItem still answers with the tapped tile. Null empties the view.
void InventoryCard::SetSelectedItem(Ref<InventoryItem> item) {
    const Ref<Card> card = item ? item->GetCard() : nullptr;
    if (card && card->Category() != CardCategory::WEARABLE && card->Category() != CardCategory::PETS) {
        if (cardPicture) {
            CardIconColor::ShowPicture(*cardPicture, card);
            CardIconDetail::ApplyDetailSprite(*cardPicture, card, true);
        }
        if (description) description->text = card->TranslatedDescription();
        if (header) header->text = card->TranslatedTitle();
        SetShowCardContent(true);
    } else {
        SetShowCardContent(false);
    }
    selectedItem = item;
}

// This also switches the use button, so a caller that wants the button off must call
// SetEnableSelecting(false) afterwards.
void InventoryCard::SetShowCardContent(bool value) {
    showCardContent = value;
    if (cardBackground) cardBackground->SetEnabled(value);
    if (cardPicture) cardPicture->SetEnabled(value);
    if (header) header->SetEnabled(value);
    if (useButton) useButton->SetActive(value);
    if (description) description->SetEnabled(value && !GameSettings::researchSettings.hideItemDescription);
}

bool InventoryCard::EnableSelecting() const {
    return useButton && useButton->ActiveSelf();
}

void InventoryCard::SetEnableSelecting(bool value) {
    if (useButton) useButton->SetActive(value);
}

Routine InventoryCard::PlayCardEffect(Ref<Card> card) {
    const Ref<InventoryCard> self = this;
    if (particleEffect) StartRoutine(PlayParticleEffect(0.2f));
    if (cardUseAudio && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(cardUseAudio, 1, 1);
    co_await RotateCard(90, 0.4f, Ease::CubicIn);
    // The component may be destroyed during the wait, so `self` is tested before members are
    // touched again.
    if (!self) co_return;
    // At 90 degrees the card is edge-on, so the content can vanish unseen; the jump to -90 then
    // lets the next turn go on in the same direction.
    if (selectedItem) SetShowCardContent(false);
    transform->SetLocalEulerAngles({0, -90, 0});
    co_await RotateCard(90, 0.4f, Ease::Linear);
    if (!self) co_return;
    transform->SetLocalEulerAngles({0, -90, 0});
    // The card that was pressed, whatever the selection is by now.
    if (card) card->Use();
    // Clearing the selection comes after Use and before the last turn, so the used card is not
    // shown again.
    SetSelectedItem(nullptr);
    co_await RotateCard(0, 0.4f, Ease::CubicOut);
}

Routine InventoryCard::RotateCard(float targetAngle, float duration, Ease ease) {
    co_await TweenLocalRotation(transform, {0, targetAngle, 0}, duration).Ease(ease);
}

Routine InventoryCard::PlayParticleEffect(float delay) {
    co_await Seconds(delay);
    // Tested again because the reference may have gone during the delay.
    if (particleEffect) particleEffect->Play();
}

void InventoryCard::ResetTurn() {
    transform->SetLocalEulerAngles(Vec3(0));
    SetShowCardContent(selectedItem != nullptr);
}

}
