#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Event.h"
#include "shell/GameModule.h"

namespace WendraGame {

class AvatarSyncWithScrollBar;
class Card;
class InventoryActivator;
class InventoryHandler;
class PetSpawner;
class ScrollView;
class ShopCard;
class ShopContents;
class ShopInventory;
class ShowCardSelector;

/// The module of the shop scene: a shop's offer in a scrolling grid, the panel of the tapped card with its buy button,
/// and the child's avatar, which looks at the tapped card and catches the bought one. Leaving goes back to the level
/// selector.
class ShopScreen : public GameModule {
public:
    static void Describe(Description<ShopScreen>& d);

    /// The shop to show next; whoever opens the scene sets it, and the screen takes it when it starts.
    static inline Ref<ShopInventory> shopInventory;
    /// Set by every purchase; the map's travelling shopkeeper reads it to know when to leave, and clears it.
    static inline bool boughtSomething = false;

    /// With a card shown, only closes its panel.
    bool ExitModule() override;
    void ForceExitModule();
    void ProcessModuleCheat() override;
    bool EnableInputs() const { return enableInputs; }
    void SetEnableInputs(bool value);
    /// The menu button: the small pause menu, with the screen's buttons off until it closes.
    void OpenMenu();
    void MenusClosed(Ref<SceneObject> lastMenu);
    /// To be called whenever the grid scrolls: scrolling away from a shown card closes it.
    void HandleShopScrolled();

    void BuyCard(Ref<ShopCard> shopCard);
    void CardInstaBuy(Ref<ShopCard> shopCard);
    void HandleCardBuying(Ref<ShopCard> shopCard) { BuyCard(shopCard); }
    void HandleCardSelected(Ref<ShopCard> shopCard);
    /// Offers the use button for a card the child may use here.
    void HandleCardChanged(Ref<Card> card);
    /// A map card is kept for the map, which the shop then goes back to.
    void HandleCardActivated(Ref<Card> card);
    void HandleInventoryOpening();
    void HandleInventoryClosing();

    Ref<ShopInventory> debugShopInventory;
    Ref<ShowCardSelector> cardSelector;
    Ref<InventoryHandler> inventory;
    Ref<InventoryActivator> inventoryActivator;
    Ref<ShopContents> shopContents;
    AudioClipPtr transactionSound;
    AudioClipPtr clickSound;
    AudioClipPtr refuseSound;
    Ref<SceneObject> menuButton;
    Ref<SceneObject> inventoryButton;
    Ref<SceneObject> avatarButton;
    Ref<SceneObject> shopKeeper;
    Ref<PetSpawner> petHolder;
    Ref<ScrollView> scrollPanel;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    float lastScrollPos = 0;
    bool enableInputs = true;
};

/// The arrows beside the grid: each shows while there is more to scroll to on its side, and gives the grid a push.
class ShopButtonScroll : public Component {
public:
    static void Describe(Description<ShopButtonScroll>& d);

    void UpdateButtons();
    /// -1 to the left, 1 to the right.
    void AutoScrollToPos(float direction);
    void ScrollLeft() { AutoScrollToPos(-1); }
    void ScrollRight() { AutoScrollToPos(1); }

    Ref<ScrollView> scrollRect;
    /// Where it is set, it says whether the grid can scroll.
    Ref<AvatarSyncWithScrollBar> avatarSync;
    Ref<SceneObject> leftButton;
    Ref<SceneObject> rightButton;

protected:
    void OnLateUpdate() override { UpdateButtons(); }
};

/// Passes taps and presses on the area of the grid on to whatever the screen binds to them.
class ShopScrollPanel : public Component, public ClickHandler, public PressHandler {
public:
    static void Describe(Description<ShopScrollPanel>& d);

    void OnPointerClick(PointerEvent& event) override { pointerClickEvent.Raise(); }
    void OnPointerDown(PointerEvent& event) override { pointerDownEvent.Raise(); }

    Event<> pointerClickEvent;
    Event<> pointerDownEvent;
};

/// Opens the shop scene on its shop.
class ShopButton : public Component {
public:
    static void Describe(Description<ShopButton>& d);

    void OpenShop();

    Ref<ShopInventory> shopInventoryPrefab;
};

/// Opens the shop scene on whatever shop it shows without being told which.
class ShopScreenToggle : public Component {
public:
    static void Describe(Description<ShopScreenToggle>& d);

    void OnClick();
};

}
