#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class AnimationPlayer;
class Button;
class CanvasLabel;
class CoinCounterNew;
class Image;
class ShopCard;
class ShopContents;

/// The panel that shows the shop card the child tapped, with its price and the buy button, and that flies a bought
/// card to the avatar button. It changes between its states in a routine, one animation after the other; a card
/// tapped during a purchase is shown when the purchase has played.
class ShowCardSelector : public Component {
public:
    WENDRA_NESTED_ENUM(CardState, int, INVALID, VISIBLE, HIDDEN, BOUGHT);

    static void Describe(Description<ShowCardSelector>& d);

    CardState State() const { return m_currentState; }
    void SetState(CardState state);
    Ref<ShopCard> SelectedShopCard() const { return _selectedShopCard; }
    /// Empty deselects.
    void SetSelectedShopCard(Ref<ShopCard> card);
    void SetShopCards(Ref<ShopContents> value);
    bool IsVisible() const { return m_isVisible; }
    void SetIsVisible(bool value);

    void UpdateSelectedCardInfo();
    /// Lets the child press it only when the coins reach the price and a permanent card is not owned yet.
    void UpdateBuyButton();
    void HideCurrentCard();
    void BuySelectedCard();
    void HandleShopCardClicked(Ref<ShopCard> card);
    void HandleBuyButtonClicked();
    void HandleCloseButtonClicked();

    Ref<Image> picture;
    Ref<CanvasLabel> title;
    Ref<CanvasLabel> description;
    Ref<CoinCounterNew> priceTag;
    Ref<Button> buyButton;
    std::string showAnimation = "Show";
    std::string hideAnimation = "Hide";
    std::string buyAnimation = "Buy";
    bool enableAnimations = true;

    Event<Ref<ShopCard>> CardInstaBuyListeners;
    Event<Ref<ShopCard>> CardSelectedListeners;
    Event<Ref<ShopCard>> CardBoughtListeners;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine ChangeState(CardState state);
    Routine PlayAndWait(std::string clip);
    bool Restricted() const;

    CardState m_currentState = CardState::HIDDEN;
    CardState m_targetState = CardState::HIDDEN;
    Ref<ShopCard> m_queuedShopCard;
    bool m_isVisible = true;
    Ref<AnimationPlayer> anim;
    Ref<ShopContents> shopCards;
    Ref<SceneObject> avatarButton;
    int buyTweenID = 0;
    Vec3 restPosition;
    Ref<ShopCard> _selectedShopCard;
};

}
