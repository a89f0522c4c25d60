/*
 * Implements the answers that stand in the scene itself, where being clickable is switched on the
 * scene object. The state hooks show or hide the object and set whether it takes clicks.
 * SpriteTrialObject keeps the wanted colours apart from the renderers and paints them through
 * UpdateColors, so greying never loses the real colour. A reset first undoes what the trial
 * changed and then lets the base class deactivate the object.
 */
#include "ingame/items/objects/TrialObject.h"

#include "core/ResourceList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/text/WorldLabel.h"
#include "ingame/items/effects/ItemFadeOut.h"
#include "ingame/items/effects/ItemHighlighter.h"
#include "ingame/items/objects/AnswerWidth.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(TrialObject);

void TrialObject::OnCreate() {
    // Inactive children are searched too, so a label that the template keeps hidden is found.
    if (!text) text = GetComponentInChildren<WorldLabel>(Inactive::Include);
}

void TrialObject::Activate() {
    sceneObject->SetActive(true);
    GameObjectExtensions::SetClickable(sceneObject, true);
}

void TrialObject::Disable() {
    // An object can go from the pool straight to DISABLED, so it has to be shown here as well.
    sceneObject->SetActive(true);
    GameObjectExtensions::SetClickable(sceneObject, false);
}

void TrialObject::Deactivate() {
    GameObjectExtensions::SetClickable(sceneObject, false);
    BaseTrialObject::Deactivate();
}

void TrialObject::ClearAnswer() {
    GameObjectExtensions::StopPulseAnimation(sceneObject);
    // This call is virtual: for a SpriteTrialObject it also takes away and hides the front
    // picture.
    SetItem(nullptr);
    if (!text) return;
    // Only the opacity is restored; the other channels keep the colour they were last given.
    text->color.a = 1;
    text->text.clear();
}

WENDRA_COMPONENT(SimpleTrialObject);

void SimpleTrialObject::OnCreate() {
    TrialObject::OnCreate();
    origScale = transform->LocalScale();
}

void SimpleTrialObject::ResetTrialObject() {
    ClearAnswer();
    transform->SetLocalScale(origScale);
    EventDispatcher::Reset(sceneObject);
    TrialObject::ResetTrialObject();
}

WENDRA_COMPONENT(SpriteTrialObject);

void SpriteTrialObject::OnCreate() {
    TrialObject::OnCreate();
    fader = GetComponent<ItemFadeOut>();
    spriteHighlighter = GetComponent<ItemHighlighter>().As<SpriteItemHighlighter>();
    backSpriteRenderer = GetComponent<SpriteRenderer>();
    if (const Ref<SceneObject> image = sceneObject->FindChild("Image"))
        frontSpriteRenderer = image->GetComponent<SpriteRenderer>();

    // The stored colours start clear, so without this the first UpdateColors would paint the
    // sprites with the clear colour.
    if (backSpriteRenderer) backColor = originalBackColor = backSpriteRenderer->color;
    if (frontSpriteRenderer) frontColor = frontSpriteRenderer->color;
}

void SpriteTrialObject::UpdateColors() {
    constexpr Color GREYED{0.8f, 0.8f, 0.8f, 1};
    // A back of (1, 0.5, 0, 1) shows as (0.8, 0.4, 0, 1) while disabled. backColor itself stays as
    // it was, so enabling the answer brings the full colour back.
    if (backSpriteRenderer)
        backSpriteRenderer->color = disabled && !ignoreDisabledGreyout ? backColor * GREYED : backColor;
    if (frontSpriteRenderer) frontSpriteRenderer->color = frontColor;
}

void SpriteTrialObject::SetItem(TrialItemPtr item) {
    // The picture is looked up before the item is moved into the base class. No item, or one
    // without an image, hides the picture.
    SetFrontSprite(item && !item->image.empty() ? ResourceList::Instance().GetSprite(item->image) : nullptr);
    TrialObject::SetItem(std::move(item));
}

void SpriteTrialObject::SetIsDisabled(bool value) {
    disabled = value;
    if (spriteHighlighter) {
        // Follows the item state and not `value`. When a state change leads here, ItemState
        // already gives the new state, because SetItemState stores it before calling the hook.
        spriteHighlighter->SetMonitorMouseEvents(ItemState() == TrialItemState::ACTIVE);
        spriteHighlighter->SetEnabled(!value);
    }
    UpdateColors();
}

void SpriteTrialObject::SetIgnoreDisabledGreyout(bool value) {
    ignoreDisabledGreyout = value;
    UpdateColors();
}

std::shared_ptr<Sprite> SpriteTrialObject::BackSprite() const {
    return backSpriteRenderer ? backSpriteRenderer->sprite : nullptr;
}

void SpriteTrialObject::SetBackSprite(std::shared_ptr<Sprite> sprite) {
    if (!backSpriteRenderer) return;
    backSpriteRenderer->sprite = std::move(sprite);
    UpdateColors();
}

void SpriteTrialObject::SetBackSpriteColor(Color color) {
    backColor = color;
    UpdateColors();
}

std::shared_ptr<Sprite> SpriteTrialObject::FrontSprite() const {
    return frontSpriteRenderer ? frontSpriteRenderer->sprite : nullptr;
}

void SpriteTrialObject::SetFrontSprite(std::shared_ptr<Sprite> sprite) {
    if (!frontSpriteRenderer) return;
    // Has to come before the move, which leaves `sprite` null.
    frontSpriteRenderer->sceneObject->SetActive(sprite != nullptr);
    frontSpriteRenderer->sprite = std::move(sprite);
    UpdateColors();
}

void SpriteTrialObject::SetFrontSpriteColor(Color color) {
    frontColor = color;
    UpdateColors();
}

void SpriteTrialObject::Activate() {
    SetIsDisabled(false);
    TrialObject::Activate();
}

void SpriteTrialObject::Disable() {
    SetIsDisabled(true);
    TrialObject::Disable();
}

void SpriteTrialObject::ResetTrialObject() {
    if (backSpriteRenderer) backSpriteRenderer->SetEnabled(true);
    if (fader) {
        fader->SetEnabled(false); // first, because a fade that is cut short ends transparent
        fader->SetAlpha(1);
    }
    ClearAnswer();
    transform->SetLocalScale(Math::ONE);
    // Listeners for other events stay, unlike in SimpleTrialObject, which resets the whole
    // dispatcher.
    EventDispatcher::RemoveEventListeners<MouseClickedEvent>(sceneObject);
    if (baseSprite) SetBackSprite(baseSprite);
    if (const Ref<AnswerWidth> width = GetComponent<AnswerWidth>()) width->Restore();
    ignoreDisabledGreyout = false;
    // Only the stored colour changes here; the renderer takes it at the next UpdateColors, which
    // Activate and Disable both bring about.
    backColor = originalBackColor;
    TrialObject::ResetTrialObject();
}

}
