/*
 * Shows one wearable or pet with a switch and passes each change of the switch to a callback.
 * PopulatePopup must come before ShowPopup: it stores the item and the callback, and the switch
 * does nothing without a current item. Opening and closing each run scale, fade and move tweens
 * side by side, and `isAnimating` refuses another opening or closing until the scale tween ends.
 * The escape listener is held only between ShowPopup and HidePopup.
 */
#include "economy/inventory/InventoryEquipPopup.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/PlayerAvatarSettings.h"
#include "avatar/customization/ColorChoosers.h"
#include "avatar/face/AvatarExpressions.h"
#include "avatar/pets/PlayerPets.h"
#include "core/sound/SoundEngine.h"
#include "economy/cards/Card.h"
#include "economy/cards/PetCardBehaviour.h"
#include "economy/cards/WearableItemCard.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "engine/tween/Tween.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/GInput.h"

namespace WendraGame {

WENDRA_COMPONENT(InventoryEquipPopup);

namespace {

// This and the move time are shorter than ANIM_DURATION, so both are over when the scale tween
// clears `isAnimating` at 0.2 s.
constexpr float FADE_IN_SECONDS = 0.18f;
constexpr float MOVE_SECONDS = 0.16f;

// Hair wins over everything else. Legs alone give Pants; torso with legs, torso alone, or none of
// these give Clothes.
ColorChooserType ChooserFor(CardFeature features) {
    if (HasAny(features, CardFeature::AvatarHair)) return ColorChooserType::Hair;
    const bool torso = HasAny(features, CardFeature::AvatarClothingTorso);
    const bool legs = HasAny(features, CardFeature::AvatarClothingLegs);
    return legs && !torso ? ColorChooserType::Pants : ColorChooserType::Clothes;
}

}

void InventoryEquipPopup::Describe(Description<InventoryEquipPopup>& d) {
    d.Field("titleText", &InventoryEquipPopup::titleText);
    d.Field("descriptionText", &InventoryEquipPopup::descriptionText);
    d.Field("itemImage", &InventoryEquipPopup::itemImage);
    d.Field("colorChooser", &InventoryEquipPopup::colorChooser);
    d.Field("equipToggle", &InventoryEquipPopup::equipToggle);
    d.Field("contentHolder", &InventoryEquipPopup::contentHolder);
    d.Operation("HidePopup", &InventoryEquipPopup::HidePopup);
    d.Operation("OnItemEquip", &InventoryEquipPopup::OnItemEquip);
}

void InventoryEquipPopup::OnCreate() {
    canvasGroup = GetComponent<CanvasGroup>();
    if (equipToggle) equipToggle->onValueChanged.Add(this, &InventoryEquipPopup::OnItemEquip);
}

void InventoryEquipPopup::OnDestroy() {
    // The scale tween's completion captures `this`, so it must not outlive the popup.
    StopTweens();
    if (escRegistered) GInput::OnEscapePressedEvent.Remove(this);
}

void InventoryEquipPopup::StopTweens() {
    for (const int id : {scaleTweenId, fadeTweenId, positionTweenId})
        Tween{id}.Stop();
}

void InventoryEquipPopup::PopulatePopup(Ref<InventoryItem> item, Ref<PlayerAvatar> avatar, OnEquipItem equipAction) {
    // The item stays null until the last line of this method, so OnItemEquip ignores any change of
    // the switch while the popup is being filled. Without a card the method ends here and the
    // popup has no current item.
    currentItem = nullptr;
    const Ref<Card> card = item ? item->GetCard() : nullptr;
    if (!card) return;
    const Ref<WearableItemCard> wearable = card->GetComponent<WearableItemCard>();
    const Ref<PetCardBehaviour> pet = card->GetComponent<PetCardBehaviour>();
    onEquipAction = std::move(equipAction);

    const bool colorable = HasAny(card->features, CardFeature::Colorable);
    if (colorChooser) {
        if (colorable) {
            colorChooser->colorChooserType = ChooserFor(card->features);
            // The chooser gets its type and avatar before ShowColorChooser may activate it further
            // down.
            colorChooser->avatar = avatar;
        } else {
            colorChooser->sceneObject->SetActive(false);
        }
    }
    if (titleText) titleText->text = card->TranslatedTitle();
    if (descriptionText) {
        const bool described = !GameSettings::researchSettings.hideItemDescription;
        descriptionText->SetEnabled(described);
        if (described) descriptionText->text = card->TranslatedDescription();
    }
    if (itemImage) CardIconColor::ShowPicture(*itemImage, card);

    if (equipToggle) {
        // The switch is set without notifying, because it only reports the present state; a
        // notification would stand for a wish to put the item on or take it off.
        if (wearable && avatar && avatar->playerAvatarSettings())
            equipToggle->SetIsOnWithoutNotify(wearable->HasItemsEquipped(*avatar->playerAvatarSettings()));
        else if (pet)
            equipToggle->SetIsOnWithoutNotify(card->prefabID == PlayerPets::CurrentPlayerPetID());
    }
    // Colours are offered only while the switch is on. This reads the switch, so it has to follow
    // the block that sets it.
    if (colorable && colorChooser) ShowColorChooser(equipToggle && equipToggle->IsOn());
    currentItem = item;
}

// The callback runs first, so the item's change is attempted before the avatar smiles, and taking
// an item off brings no smile.
void InventoryEquipPopup::OnItemEquip(bool equipped) {
    if (!sceneObject->ActiveInHierarchy() || !currentItem) return;
    if (SoundEngine::HasInstance()) SoundEngine::Instance()->PlayClickEffect();
    if (onEquipAction) onEquipAction(currentItem, equipped);
    if (!equipped || !inventoryHandler || !inventoryHandler->panelAvatar) return;
    if (const auto face = inventoryHandler->panelAvatar->GetComponentInChildren<BaseAvatarExpressions>())
        face->SetRandomHappyExpression(BaseAvatarExpressions::DEFAULT_EXPRESSION_DURATION);
}

void InventoryEquipPopup::ShowPopup(Vec3 fromPos) {
    // A request made during an animation is dropped, not queued.
    if (isAnimating) return;
    sceneObject->SetActive(true);
    if (!escRegistered) GInput::OnEscapePressedEvent.Add(this, &InventoryEquipPopup::OnESCPressed);
    escRegistered = true;
    if (equipToggle && equipToggle->targetGraphic) equipToggle->targetGraphic->color.a = 1;
    expandedFromPosition = fromPos;
    isAnimating = true;
    StopTweens();

    const Ref<Transform> content = contentHolder->transform;
    content->SetLocalScale(Vec3(1));
    // From() makes the given scale the start and the current scale of 1 the end, so the content
    // grows from 0.2 to 1. That is why the scale is set to 1 just before.
    scaleTweenId = TweenScale(content, ANIM_SCALE, ANIM_DURATION)
                       .From()
                       .Ease(Ease::BackOut)
                       .Unscaled()
                       .OnComplete([this] { isAnimating = false; })
                       .id;
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        fadeTweenId = TweenAlpha(canvasGroup, 1.0f, FADE_IN_SECONDS).Ease(Ease::CubicOut).Unscaled().id;
    }
    // The content is put at its resting place for a moment to read that place in world
    // coordinates, then moved to `fromPos` to start from there.
    content->SetLocalPosition(Vec3(0));
    const Vec3 target = content->Position();
    content->SetPosition(fromPos);
    positionTweenId = TweenPosition(content, target, MOVE_SECONDS).Ease(Ease::CubicOut).Unscaled().id;
}

void InventoryEquipPopup::HidePopup() {
    if (isAnimating) return;
    // Dropped at once rather than at the end of the animation, so a switch pressed while the popup
    // shrinks has no item and changes nothing.
    onEquipAction = nullptr;
    currentItem = nullptr;
    isAnimating = true;
    if (escRegistered) GInput::OnEscapePressedEvent.Remove(this);
    escRegistered = false;
    StopTweens();

    const Ref<Transform> content = contentHolder->transform;
    content->SetLocalScale(Vec3(1));
    scaleTweenId = TweenScale(content, ANIM_SCALE, ANIM_DURATION)
                       .Ease(Ease::CubicOut)
                       .Unscaled()
                       .OnComplete([this] {
                           isAnimating = false;
                           // The object is deactivated only when the shrinking has ended; the fade
                           // lasts equally long and the move ends earlier.
                           sceneObject->SetActive(false);
                       })
                       .id;
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        fadeTweenId = TweenAlpha(canvasGroup, 0.0f, ANIM_DURATION).Ease(Ease::CubicOut).Unscaled().id;
    }
    // It returns to the position given when it opened, even if the tile has moved since.
    positionTweenId = TweenPosition(content, expandedFromPosition, MOVE_SECONDS).Ease(Ease::CubicOut).Unscaled().id;
}

void InventoryEquipPopup::ShowColorChooser(bool visible) {
    if (colorChooser) colorChooser->sceneObject->SetActive(visible);
}

// True tells that the press closed the popup. While hidden or animating it returns false and
// leaves the press alone.
bool InventoryEquipPopup::OnESCPressed() {
    if (isAnimating || !sceneObject->ActiveInHierarchy()) return false;
    HidePopup();
    return true;
}

}
