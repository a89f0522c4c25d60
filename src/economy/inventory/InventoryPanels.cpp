/*
 * Runs the panels around the inventory's card grid: the filmed figure, the two halves of the info
 * panel, the bottom bar, the tooltip and the offer of the use button. The figure, once created,
 * hands its avatar to the InventoryHandler above it and to that handler's activators, then
 * switches its stage on and off together with itself. The use button follows the handler's
 * card-changed event. The other panels act on their own scene references, most of which may be
 * left empty.
 */
#include "economy/inventory/InventoryPanels.h"

#include "avatar/PlayerAvatar.h"
#include "core/run/Game.h"
#include "economy/cards/Card.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(InventoryInfoPanelSwitcher);
WENDRA_COMPONENT(InventoryBottomPanel);
WENDRA_COMPONENT(InventoryFigure);
WENDRA_COMPONENT(TooltipPanel);
WENDRA_COMPONENT(CardUseHandler);

void InventoryFigure::Describe(Description<InventoryFigure>& d) {
    d.Field("stageTemplate", &InventoryFigure::stageTemplate);
    d.Field("pictureSize", &InventoryFigure::pictureSize);
}

// The avatar and camera are looked up in the clone, inactive ones included. The picture takes
// `pictureSize` cut to whole pixels. Without an InventoryHandler above it the figure is still
// filmed, but no one is told of its avatar.
void InventoryFigure::OnCreate() {
    if (!stageTemplate) return;
    stage = Clone(stageTemplate);
    avatar = stage->GetComponentInChildren<PlayerAvatar>(Inactive::Include);
    if (const Ref<Camera> camera = stage->GetComponentInChildren<Camera>(Inactive::Include)) {
        camera->targetTexture = RenderTexture::Create(static_cast<int>(pictureSize.x), static_cast<int>(pictureSize.y));
        if (const Ref<RawImage> picture = GetComponent<RawImage>()) picture->texture = camera->targetTexture;
    }
    const Ref<InventoryHandler> inventory = GetComponentInParent<InventoryHandler>();
    if (!inventory || !avatar) return;
    if (!inventory->panelAvatar) inventory->panelAvatar = avatar;
    for (const Ref<InventoryActivator>& activator : FindComponents<InventoryActivator>(Inactive::Include))
        if (activator->inventory == inventory && !activator->inventoryAvatar) activator->inventoryAvatar = avatar;
}

// The lights are gone through on each enabling, so that lights added to the scene while the figure
// was hidden are masked too.
void InventoryFigure::OnEnable() {
    if (!stage) return;
    stage->SetActive(true);
    KeepOtherLightsOff();
}

void InventoryFigure::OnDisable() {
    if (stage) stage->SetActive(false);
}

// The stage is a root object and not a child, so it would outlive this component if it were not
// destroyed here.
void InventoryFigure::OnDestroy() {
    if (stage) Destroy(stage);
}

// Takes the stage layer's bit out of the culling mask of each light found outside the stage and
// leaves the other bits alone. The masks are not restored when the figure is hidden.
void InventoryFigure::KeepOtherLightsOff() const {
    const uint32_t own = LayerMask::Only(stage->layer).bits;
    const std::vector<Ref<Light>> stageLights = stage->GetComponentsInChildren<Light>();
    for (const Ref<Light>& light : FindComponents<Light>())
        if (std::ranges::find(stageLights, light) == stageLights.end()) light->cullingMask.bits &= ~own;
}

void InventoryBottomPanel::Describe(Description<InventoryBottomPanel>& d) {
    d.Field("buttonsPanel", &InventoryBottomPanel::buttonsPanel);
    d.Field("padding", &InventoryBottomPanel::padding);
}

// The row's height is in its own units, so its local scale is applied before the padding: 100 high
// at scale 0.5 with a padding of 20 makes the bar 70 high.
void InventoryBottomPanel::OnStart() {
    if (!buttonsPanel) return;
    if (!_transform) _transform = GetComponent<RectTransform>();
    if (!parent && _transform) parent = _transform->ParentRect();
    if (!_transform) return;
    _transform->SetSize(VERTICAL, buttonsPanel->Height() * buttonsPanel->transform->LocalScale().y + padding);
    if (parent) _transform->SetSize(HORIZONTAL, parent->Width());
}

void InventoryInfoPanelSwitcher::Describe(Description<InventoryInfoPanelSwitcher>& d) {
    d.Field("cardRelated", &InventoryInfoPanelSwitcher::cardRelated);
    d.Field("avatarRelated", &InventoryInfoPanelSwitcher::avatarRelated);
    d.Field("colorChooser", &InventoryInfoPanelSwitcher::colorChooser);
    d.Field("wearableEquipPopup", &InventoryInfoPanelSwitcher::wearableEquipPopup);
}

void InventoryInfoPanelSwitcher::ShowHideObjects(bool showCardRelated, bool showAvatarRelated) const {
    if (cardRelated) cardRelated->SetActive(showCardRelated);
    if (avatarRelated) avatarRelated->SetActive(showAvatarRelated);
    if (wearableEquipPopup) wearableEquipPopup->SetActive(false);
}

// The wearables tab returns before the colour chooser is touched, so there the chooser stays as it
// was. Any tab but wearables and pets, `None` included, gets the card half.
void InventoryInfoPanelSwitcher::SwitchTab(BaseInventory::InventoryTab tab) const {
    if (tab == BaseInventory::InventoryTab::Wearables) return ShowHideObjects(false, true);
    if (colorChooser) colorChooser->SetActive(false);
    if (tab == BaseInventory::InventoryTab::Pets) return ShowHideObjects(false, true);
    ShowHideObjects(true, false);
}

void TooltipPanel::Describe(Description<TooltipPanel>& d) {
    d.Field("title", &TooltipPanel::title);
    d.Field("description", &TooltipPanel::description);
    d.Field("picture", &TooltipPanel::picture);
    d.Field("renderingCamera", &TooltipPanel::renderingCamera);
}

void TooltipPanel::OnCreate() {
    if (!Game::IsMobile) {
        // Beside the pointer rather than under the finger, and never in the pointer's way.
        if (const Ref<RectTransform> own = GetComponent<RectTransform>()) own->SetPivot({1, 0.5f});
        if (const Ref<CanvasGroup> group = GetComponent<CanvasGroup>()) group->blocksRaycasts = false;
    }
    // Disabled once, here: ShowItemTooltip goes on filling in the text but does not enable the
    // label again.
    if (description && GameSettings::researchSettings.hideItemDescription) description->SetEnabled(false);
}

void TooltipPanel::ShowItemTooltip(Ref<RectTransform> tr, Ref<InventoryItem> item) {
    const Ref<Card> card = item ? item->GetCard() : nullptr;
    if (!tr || !card) {
        sceneObject->SetActive(false);
        return;
    }
    if (title) title->text = card->TranslatedTitle();
    if (description) description->text = card->TranslatedDescription();
    if (picture) CardIconColor::ShowPicture(*picture, card);
    // Corner 0 is the bottom left and corner 2 the top right, so `h` is the tile's height. On
    // mobile the tip goes up by one tile height; elsewhere its right edge, where OnCreate put the
    // pivot, lands half a tile height left of the tile's position. The tip keeps its own depth.
    const std::array<Vec3, 4> corners = tr->WorldCorners();
    const float h = corners[1].y - corners[0].y;
    Vec3 position = tr->transform->Position();
    position.z = transform->Position().z;
    if (Game::IsMobile)
        position.y += h;
    else
        position.x -= h / 2;
    transform->SetPosition(position);
    // The orthographic size is half the view's height, and the view is taken as centred on the
    // world's origin. The corners must be read after the move above, as they measure how far the
    // tip sticks out. With H = 5 and an aspect of 1.6, W is 8, and a left edge at -9 shifts the
    // tip by 1. A tip over the top goes a further tile height down: top 6 and h 1 give -2.
    if (renderingCamera) {
        const float H = renderingCamera->orthographicSize;
        const float W = H * renderingCamera->Aspect();
        const std::array<Vec3, 4> own = GetComponent<RectTransform>()->WorldCorners();
        const float left = own[0].x, bottom = own[0].y, right = own[2].x, top = own[2].y;
        const float dx = left < -W ? -W - left : right > W ? W - right : 0;
        const float dy = bottom < -H ? -H - bottom : top > H ? (H - top) - h : 0;
        transform->SetPosition(transform->Position() + Vec3(dx, dy, 0));
    }
    sceneObject->SetActive(true);
}

void TooltipPanel::OnPointerClick(PointerEvent&) {
    sceneObject->SetActive(false);
}

void CardUseHandler::Describe(Description<CardUseHandler>& d) {
    d.Field("inventory", &CardUseHandler::inventory);
}

void CardUseHandler::OnCreate() {
    if (inventory) inventory->CardChangedListeners.Add(this, &CardUseHandler::CardChanged);
}

// This can switch the button on but not off: a card that fails the test leaves the button as it
// was.
void CardUseHandler::CardChanged(Ref<Card> card) {
    // The inventory has hidden the button before telling of the change; the module may have offered it already for a
    // card of its own, such as a map card, and that stays.
    if (inventory && inventory->selectedCard && card && card->CanUse() && card->Category() == CardCategory::INVENTORY)
        inventory->selectedCard->SetEnableSelecting(true);
}

}
