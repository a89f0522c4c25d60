/*
 * Ties the shop scene together: when it starts, the screen subscribes to the card panel, the
 * inventory and the inventory's opening and closing, and from then on reacts to their events. A
 * tile picked in the panel comes back as a click sound and a remembered scroll position, and
 * scrolling away from that position closes the panel. Both ways of buying, through the panel and
 * at once, end in BuyCard, which alone decides what a finished purchase changes on the screen. The
 * shop to show travels through a static member, so it has to be set before the module is
 * activated. The arrows beside the grid share the screen's tolerance for the ends of the scroll.
 */
#include "economy/shop/ShopScreen.h"

#include "avatar/pets/PlayerPets.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "economy/ScreenExits.h"
#include "economy/cards/Card.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/shop/Purchase.h"
#include "economy/shop/ShopCard.h"
#include "economy/shop/ShopContents.h"
#include "economy/shop/ShopInventory.h"
#include "economy/shop/ShopScreenAvatar.h"
#include "economy/shop/ShowCardSelector.h"
#include "engine/base/Log.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/WhereNext.h"
#include "shell/settings/GameSettings.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/PauseMenu.h"

#include <cmath>

namespace WendraGame {

WENDRA_COMPONENT(ShopScreen);
WENDRA_COMPONENT(ShopButton);
WENDRA_COMPONENT(ShopScreenToggle);
WENDRA_COMPONENT(ShopScrollPanel);
WENDRA_COMPONENT(ShopButtonScroll);

namespace {

constexpr int CHEAT_COINS = 1000;
/// How far the grid must scroll, as a share of its length, to close the shown card.
constexpr float DESELECT_SCROLL = 0.01f;
// How near to 0 or 1 a scroll position still counts as the end: 0.0005 is the left end, 0.9995 the
// right one.
constexpr float SCROLL_END = 0.001f;

// Reaches controls on inactive children too, so that one hidden now has the right state when it is
// shown later. An empty reference is skipped, which lets callers pass buttons that a scene leaves
// unset.
void SetInteractable(const Ref<SceneObject>& object, bool value) {
    if (!object) return;
    for (const Ref<Selectable>& control : object->GetComponentsInChildren<Selectable>(Inactive::Include))
        control->SetInteractable(value);
}

}

void ShopScreen::Describe(Description<ShopScreen>& d) {
    d.Base<GameModule>();
    d.Field("debugShopInventory", &ShopScreen::debugShopInventory);
    d.Field("cardSelector", &ShopScreen::cardSelector);
    d.Field("inventory", &ShopScreen::inventory);
    d.Field("inventoryActivator", &ShopScreen::inventoryActivator);
    d.Field("shopContents", &ShopScreen::shopContents);
    d.Field("transactionSound", &ShopScreen::transactionSound);
    d.Field("clickSound", &ShopScreen::clickSound);
    d.Field("refuseSound", &ShopScreen::refuseSound);
    d.Field("menuButton", &ShopScreen::menuButton);
    d.Field("inventoryButton", &ShopScreen::inventoryButton);
    d.Field("avatarButton", &ShopScreen::avatarButton);
    d.Field("shopKeeper", &ShopScreen::shopKeeper);
    d.Field("petHolder", &ShopScreen::petHolder);
    d.Field("scrollPanel", &ShopScreen::scrollPanel);
    d.Operation("HandleShopScrolled", &ShopScreen::HandleShopScrolled);
    d.Operation("ForceExitModule", &ShopScreen::ForceExitModule);
    d.Operation("OpenMenu", &ShopScreen::OpenMenu);
}

void ShopScreen::OnCreate() {
    if (GameSettings::shopSettings.shopSystem != ShopSettings::ShopSystemType::AppearingShopkeeper && shopKeeper)
        shopKeeper->SetActive(false);
    if (cardSelector) {
        cardSelector->CardInstaBuyListeners.Add(this, &ShopScreen::CardInstaBuy);
        cardSelector->CardSelectedListeners.Add(this, &ShopScreen::HandleCardSelected);
        cardSelector->CardBoughtListeners.Add(this, &ShopScreen::HandleCardBuying);
    }
    if (inventory) {
        inventory->CardChangedListeners.Add(this, &ShopScreen::HandleCardChanged);
        inventory->CardActivatedListeners.Add(this, &ShopScreen::HandleCardActivated);
    }
    if (inventoryActivator) {
        inventoryActivator->InventoryOpenedListeners.Add(this, &ShopScreen::HandleInventoryOpening);
        inventoryActivator->InventoryClosedListeners.Add(this, &ShopScreen::HandleInventoryClosing);
    }
    // A shop handed over by the opener wins over the debug one. With neither, the contents are
    // left as they are and not reloaded.
    const Ref<ShopInventory> shop = shopInventory ? shopInventory : debugShopInventory;
    // The member is static and outlives the screen. Left set, it would show this shop again the
    // next time the scene is opened without naming one.
    shopInventory = nullptr;
    if (shop && shopContents) {
        shopContents->inventoryPrefab = shop;
        shopContents->Reload();
    }
    if (scrollPanel) lastScrollPos = scrollPanel->HorizontalPosition();
}

void ShopScreen::OnDestroy() {
    Game::SetPaused(false, PauseCause::game);
}

// Takes one step back per call: an open inventory is closed first, then a shown card, and only a
// call that finds neither leaves the scene. The result is true just for that last case.
bool ShopScreen::ExitModule() {
    if (inventoryActivator && inventoryActivator->IsInventoryOpen()) {
        inventoryActivator->CloseInventory();
        return false;
    }
    if (cardSelector && cardSelector->SelectedShopCard()) {
        cardSelector->HideCurrentCard();
        return false;
    }
    ForceExitModule();
    return true;
}

// Skips the checks of ExitModule, so neither an open inventory nor a shown card holds it back.
void ShopScreen::ForceExitModule() {
    DisableGUIButtons();
    WhereNext::Go(WhereNext::Place::levelSelector);
}

void ShopScreen::ProcessModuleCheat() {
    Log::Info("Add money");
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer()) player->progress()->ChangeCoinCount(CHEAT_COINS);
}

void ShopScreen::SetEnableInputs(bool value) {
    // A repeated call with the same value stops here and leaves the buttons as they are, even if
    // one was switched separately in between.
    if (value == enableInputs) return;
    enableInputs = value;
    for (const Ref<SceneObject>& button : {exitButton, menuButton, inventoryButton, avatarButton})
        SetInteractable(button, value);
}

void ShopScreen::OpenMenu() {
    MenuManager::Instance()->SwitchMenu("Pause Menu", [](Ref<SceneObject> menu) {
        if (const Ref<PauseMenu> pause = menu->GetComponent<PauseMenu>())
            pause->menuType = PauseMenu::MenuType::MinimalPauseMenu;
    });
    // MenusClosed takes this listener off again, so it is added anew for every opening of the
    // menu.
    MenuManager::Instance()->OnLeavingMenusListener.Add(this, &ShopScreen::MenusClosed);
    SetEnableInputs(false);
    Game::SetPaused(true, PauseCause::manual);
}

void ShopScreen::MenusClosed(Ref<SceneObject> lastMenu) {
    MenuManager::Instance()->OnLeavingMenusListener.Remove(this, &ShopScreen::MenusClosed);
    SetEnableInputs(true);
    Game::SetPaused(false, PauseCause::manual);
}

void ShopScreen::HandleShopScrolled() {
    if (shopContents) shopContents->ScrollPanelMoved();
    if (!cardSelector || !scrollPanel || !cardSelector->SelectedShopCard()) return;
    // A panel that is not in the VISIBLE state is left alone, so scrolling does not cut into its
    // change to another state.
    if (cardSelector->State() != ShowCardSelector::CardState::VISIBLE) return;
    const float x = scrollPanel->HorizontalPosition();
    // The distance counts from where the grid stood when the card was picked, not from the last
    // event, so small steps add up: picked at 0.40, the card stays at 0.406 and closes at 0.412.
    // Positions at either end, or beyond it, do not close the card.
    if (x > SCROLL_END && x < 1 - SCROLL_END && std::abs(lastScrollPos - x) > DESELECT_SCROLL) {
        cardSelector->HideCurrentCard();
        lastScrollPos = x;
    }
}

// Takes the scroll position as the new starting point for HandleShopScrolled. Without this, a grid
// scrolled before the tap could close the card at the first small movement.
void ShopScreen::HandleCardSelected(Ref<ShopCard> shopCard) {
    if (scrollPanel) lastScrollPos = scrollPanel->HorizontalPosition();
    if (clickSound) SoundEngine::Instance()->Play(clickSound);
}

void ShopScreen::CardInstaBuy(Ref<ShopCard> shopCard) {
    BuyCard(shopCard);
    // This way of buying bypasses the panel, which may be showing another card. The purchase can
    // leave too few coins for that one, so its button is worked out again.
    if (cardSelector) cardSelector->UpdateBuyButton();
}

void ShopScreen::BuyCard(Ref<ShopCard> shopCard) {
    if (!shopCard || !shopCard->GetCard()) return;
    // The namespace is spelled out because the plain name would find the member function of the
    // same name, which takes a tile and no price.
    const PurchaseResult result = WendraGame::BuyCard(shopCard->GetCard(), shopCard->Price());
    // Any result other than Bought ends here, with the flag, the price tags and the tile
    // untouched.
    if (result != PurchaseResult::Bought) {
        Log::Warning("Did not buy {}: {}", shopCard->sceneObject->name, result);
        if (refuseSound) SoundEngine::Instance()->Play(refuseSound);
        return;
    }
    boughtSomething = true;
    if (transactionSound) SoundEngine::Instance()->Play(transactionSound);
    if (shopContents) shopContents->ColorizePriceTags();
    // A permanent card can be owned once, so its tile is marked as sold out. Other cards stay on
    // offer and can be bought again.
    if (shopCard->GetCard()->IsPermanent()) shopCard->SetSoldOut(true);
    AvatarButtonManager::UpdateButtonsAvailability();
}

void ShopScreen::HandleCardActivated(Ref<Card> card) {
    if (!card || card->Category() != CardCategory::MAP) return;
    // ExitModule does no more than close the inventory while that is open, so it is closed here
    // beforehand.
    if (inventoryActivator) inventoryActivator->CloseInventory();
    // At most one map card waits in the queue: an earlier one is destroyed before the new one
    // takes its place.
    if (ScreenExits::mapCardQueue) Destroy(ScreenExits::mapCardQueue->sceneObject);
    // The queue gets a copy made under the persistent object, not the card passed in, so it does
    // not depend on the shop scene's own objects. It stays inactive while it waits.
    const Ref<Card> kept = Clone(card, Game::PersistentObject());
    kept->sceneObject->SetActive(false);
    ScreenExits::mapCardQueue = kept;
    ExitModule();
}

void ShopScreen::HandleCardChanged(Ref<Card> card) {
    if (!inventory || !inventory->selectedCard || !card) return;
    const CardCategory category = card->Category();
    // For cards of other categories the selected card keeps whatever setting it had.
    if (category == CardCategory::INVENTORY || category == CardCategory::MAP)
        inventory->selectedCard->SetEnableSelecting(card->CanUse());
}

void ShopScreen::HandleInventoryClosing() {
    if (petHolder) petHolder->ActivatePet();
}

void ShopScreen::HandleInventoryOpening() {
    if (!cardSelector) return;
    // Hides the panel without its closing animation. ChangeState reads the flag in its hiding
    // branch before its first wait, so the flag takes effect only if the routine gets that far
    // within this call.
    cardSelector->enableAnimations = false;
    cardSelector->SetState(ShowCardSelector::CardState::HIDDEN);
    cardSelector->enableAnimations = true;
}

void ShopButtonScroll::Describe(Description<ShopButtonScroll>& d) {
    d.Field("scrollRect", &ShopButtonScroll::scrollRect);
    d.Field("avatarSync", &ShopButtonScroll::avatarSync);
    d.Field("leftButton", &ShopButtonScroll::leftButton);
    d.Field("rightButton", &ShopButtonScroll::rightButton);
    d.Operation("ScrollLeft", &ShopButtonScroll::ScrollLeft);
    d.Operation("ScrollRight", &ShopButtonScroll::ScrollRight);
}

void ShopButtonScroll::UpdateButtons() {
    if (!scrollRect || !scrollRect->content || !leftButton || !rightButton) return;
    const Ref<RectTransform> view = scrollRect->GetComponent<RectTransform>();
    // Where avatarSync is set, its answer replaces the comparison of widths. Otherwise content
    // 1200 wide in a view of 800 can scroll, and content of 800 or less hides both arrows.
    const bool canScroll = avatarSync ? avatarSync->CanScroll() : view && scrollRect->content->Width() > view->Width();
    const float position = scrollRect->HorizontalPosition();
    // At position 0 only the right arrow shows, at 0.5 both, at 1 only the left one.
    leftButton->SetActive(canScroll && position > SCROLL_END);
    rightButton->SetActive(canScroll && position < 1 - SCROLL_END);
}

// Adds to the velocity instead of setting it, so quick taps build up. With a view 800 wide,
// direction 1 adds -1600.
void ShopButtonScroll::AutoScrollToPos(float direction) {
    if (!scrollRect) return;
    const Ref<RectTransform> view = scrollRect->GetComponent<RectTransform>();
    // Content moves against the way the child wants to look.
    if (view) scrollRect->velocity += Vec2(-view->Width() * direction * 2, 0);
}

void ShopScrollPanel::Describe(Description<ShopScrollPanel>& d) {
    d.Field("pointerClickEvent", &ShopScrollPanel::pointerClickEvent);
    d.Field("pointerDownEvent", &ShopScrollPanel::pointerDownEvent);
}

void ShopButton::Describe(Description<ShopButton>& d) {
    d.Field("shopInventoryPrefab", &ShopButton::shopInventoryPrefab);
    d.Operation("OpenShop", &ShopButton::OpenShop);
}

void ShopButton::OpenShop() {
    // Has to come before the activation, since the screen takes the shop in OnCreate. An unset
    // prefab makes the screen fall back on its debug shop.
    ShopScreen::shopInventory = shopInventoryPrefab;
    Game::Instance()->ActivateModule(SceneName::ShopScreen);
}

void ShopScreenToggle::Describe(Description<ShopScreenToggle>& d) {
    d.Operation("OnClick", &ShopScreenToggle::OnClick);
}

// Leaves the static shop alone. Unless something else has set it, the screen falls back on
// debugShopInventory.
void ShopScreenToggle::OnClick() {
    Game::Instance()->ActivateModule(SceneName::ShopScreen);
}

}
