/*
 * Runs the panel of the tapped card as a set of states whose changes play out over time. SetState
 * records the wanted state, marks the current one as INVALID and starts the ChangeState routine,
 * which writes the reached state once it is done; a newer request stops the routine that is under
 * way. Taps on the grid lead through SetSelectedShopCard into such a change, and listeners hear of
 * the choice. The panel takes no coins itself: it announces a purchase to its listeners and then
 * plays the card's flight.
 */
#include "economy/shop/ShowCardSelector.h"

#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/shop/ShopCard.h"
#include "economy/shop/ShopContents.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "engine/tween/Tween.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "ui/input/GInput.h"
#include "ui/limits/ExtraActivityLimits.h"

namespace WendraGame {

WENDRA_COMPONENT(ShowCardSelector);

namespace {

constexpr float CROSS_FADE_SECONDS = 0.1f;

}

void ShowCardSelector::Describe(Description<ShowCardSelector>& d) {
    d.Field("picture", &ShowCardSelector::picture);
    d.Field("title", &ShowCardSelector::title);
    d.Field("description", &ShowCardSelector::description);
    d.Field("priceTag", &ShowCardSelector::priceTag);
    d.Field("buyButton", &ShowCardSelector::buyButton);
    d.Field("showAnimation", &ShowCardSelector::showAnimation);
    d.Field("hideAnimation", &ShowCardSelector::hideAnimation);
    d.Field("buyAnimation", &ShowCardSelector::buyAnimation);
    d.Field("shopCards", &ShowCardSelector::shopCards);
    d.Operation("HandleBuyButtonClicked", &ShowCardSelector::HandleBuyButtonClicked);
    d.Operation("HandleCloseButtonClicked", &ShowCardSelector::HandleCloseButtonClicked);
    d.Operation("HideCurrentCard", &ShowCardSelector::HideCurrentCard);
}

void ShowCardSelector::OnCreate() {
    anim = GetComponent<AnimationPlayer>();
    // The place that ChangeState puts the panel back to, so it is noted before any purchase can
    // move it.
    restPosition = transform->LocalPosition();
}

void ShowCardSelector::OnStart() {
    avatarButton = SceneObject::Find("AvatarButton");
    const Ref<ShopContents> grid = shopCards;
    // Emptied first, because SetShopCards removes its listener from the grid held so far, and none
    // has been added to this one yet.
    shopCards = nullptr;
    SetShopCards(grid);
    SetIsVisible(false);
}

void ShowCardSelector::OnDestroy() {
    if (buyTweenID != 0) Tween{buyTweenID}.Stop();
    if (shopCards) shopCards->ShopCardClickedListeners.Remove(this, &ShowCardSelector::HandleShopCardClicked);
}

// Moves the subscription along with the grid, so taps arrive from one grid at a time. An empty
// value just detaches the panel.
void ShowCardSelector::SetShopCards(Ref<ShopContents> value) {
    if (shopCards) shopCards->ShopCardClickedListeners.Remove(this, &ShowCardSelector::HandleShopCardClicked);
    shopCards = value;
    if (shopCards) shopCards->ShopCardClickedListeners.Add(this, &ShowCardSelector::HandleShopCardClicked);
}

void ShowCardSelector::SetIsVisible(bool value) {
    m_isVisible = value;
    // Switches the children and not the panel's own object, which carries this component and its
    // routines.
    for (const Ref<SceneObject>& child : sceneObject->Children())
        child->SetActive(value);
}

bool ShowCardSelector::Restricted() const {
    return LimitExtraActivitiesHandler::HandleRestriction();
}

// With left shift held, the card is bought without opening the panel. A tap during a purchase is
// kept until the card has flown off, and a later tap replaces it: tapping A and then B opens B.
void ShowCardSelector::HandleShopCardClicked(Ref<ShopCard> card) {
    if (Restricted()) return;
    if (GInput::GetKey(KeyCode::LeftShift))
        CardInstaBuyListeners.Raise(card);
    else if (m_targetState != CardState::BOUGHT)
        SetSelectedShopCard(card);
    else
        m_queuedShopCard = card;
}

void ShowCardSelector::SetSelectedShopCard(Ref<ShopCard> card) {
    // While a purchase plays out, every new selection is refused, closing included, so the flight
    // is not cut short.
    if (m_targetState == CardState::BOUGHT && m_currentState != CardState::BOUGHT) return;
    // A second tap on the card that is shown, or on its way in, would otherwise start its
    // animation over.
    if (card && card == _selectedShopCard && m_targetState == CardState::VISIBLE) return;
    // Stored before the state changes, since ChangeState fills the panel from it.
    _selectedShopCard = card;
    SetState(card ? CardState::VISIBLE : CardState::HIDDEN);
    if (card) CardSelectedListeners.Raise(card);
}

void ShowCardSelector::HandleCloseButtonClicked() {
    SetSelectedShopCard(nullptr);
}

void ShowCardSelector::HideCurrentCard() {
    if (_selectedShopCard) SetSelectedShopCard(nullptr);
}

void ShowCardSelector::UpdateSelectedCardInfo() {
    const Ref<ShopCard> tile = _selectedShopCard;
    const Ref<Card> card = tile ? tile->GetCard() : nullptr;
    if (!card) return;
    if (picture) CardIconColor::ShowPicture(*picture, card);
    if (title) title->text = card->TranslatedTitle();
    if (description) {
        description->text = card->TranslatedDescription();
        // An empty description hides its label altogether.
        description->sceneObject->SetActive(!description->text.empty());
    }
    if (priceTag) priceTag->SetCoinCount(tile->Price());
    UpdateBuyButton();
}

// The button works when the coins cover the price: for a price of 50, 50 coins are enough and 49
// are not. A permanent card the child already owns cannot be bought again. Called on its own too,
// when coins change while a card is shown.
void ShowCardSelector::UpdateBuyButton() {
    if (!buyButton || !_selectedShopCard || !_selectedShopCard->GetCard()) return;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    const Ref<Card> card = _selectedShopCard->GetCard();
    bool buyable = player && player->progress()->CoinCount() >= _selectedShopCard->Price();
    if (buyable && card->IsPermanent()) buyable = !PlayerInventory::Of(*player->progress())->HasCard(card->prefabID);
    buyButton->SetInteractable(buyable);
}

void ShowCardSelector::HandleBuyButtonClicked() {
    // The panel may still be on its way to a newly tapped card, whose button state is not known yet.
    if (!_selectedShopCard || m_currentState != CardState::VISIBLE || Restricted()) return;
    // Raised while the tile is still selected, because the change to BOUGHT clears the selection.
    CardBoughtListeners.Raise(_selectedShopCard);
    BuySelectedCard();
}

void ShowCardSelector::BuySelectedCard() {
    if (m_currentState == CardState::VISIBLE && _selectedShopCard) SetState(CardState::BOUGHT);
}

void ShowCardSelector::SetState(CardState state) {
    // Matches only a state that has been fully reached; during a change the current state is
    // INVALID, so asking for the same state again starts the change over. A panel already visible
    // just refreshes its contents, which covers a new selection as well.
    if (state == m_currentState) {
        if (state == CardState::VISIBLE) UpdateSelectedCardInfo();
        return;
    }
    // An older change must not go on, or it would write its own state over the newer one when it
    // finished.
    StopAllRoutines();
    m_currentState = CardState::INVALID;
    m_targetState = state;
    StartRoutine(ChangeState(state));
}

// Ends at once if the clip is missing, so a panel without animations still changes state. The name
// is taken by value because the routine goes on using it after a wait, when a caller's string
// might be gone.
Routine ShowCardSelector::PlayAndWait(std::string clip) {
    if (!anim || !anim->GetClip(clip)) co_return;
    if (anim->IsPlaying())
        anim->CrossFade(clip, CROSS_FADE_SECONDS);
    else
        anim->Play(clip);
    co_await Until([this] { return !anim->IsPlaying(); });
}

Routine ShowCardSelector::ChangeState(CardState state) {
    if (state == CardState::VISIBLE || state == CardState::HIDDEN) {
        // A purchase flew it away.
        if (buyTweenID != 0) Tween{std::exchange(buyTweenID, 0)}.Stop();
        transform->SetLocalPosition(restPosition);
        transform->SetLocalScale(Vec3(1));
        transform->SetLocalRotation(Quat(1, 0, 0, 0));
    }
    Ref<ShopCard> takenOver;
    if (state == CardState::VISIBLE) {
        if (m_isVisible && enableAnimations) {
            // The old card stays on the panel until the hide clip has ended, so the swap of
            // picture and text happens out of sight.
            co_await PlayAndWait(hideAnimation);
            UpdateSelectedCardInfo();
            if (anim && anim->GetClip(showAnimation)) anim->PlayQueued(showAnimation);
        } else if (m_isVisible) {
            UpdateSelectedCardInfo();
        } else {
            if (anim && anim->GetClip(showAnimation)) {
                // Puts the panel into the first pose of its show clip before the children are
                // switched on, so it does not flash up at full size or in an old pose.
                anim->Sample(showAnimation, 0);
                anim->Stop();
            }
            SetIsVisible(true);
            UpdateSelectedCardInfo();
            // Not waited for: the state becomes VISIBLE, and the buy button responds, while the
            // clip is still running.
            if (enableAnimations && anim && anim->GetClip(showAnimation)) anim->Play(showAnimation);
        }
    } else if (state == CardState::HIDDEN) {
        if (enableAnimations) co_await PlayAndWait(hideAnimation);
        SetIsVisible(false);
    } else if (state == CardState::BOUGHT) {
        // Read now, because the selection is cleared further down, before the wait.
        const Ref<Card> card = _selectedShopCard ? _selectedShopCard->GetCard() : nullptr;
        if (enableAnimations) {
            if (buyButton) buyButton->SetInteractable(false);
            if (anim && anim->GetClip(buyAnimation)) {
                anim->Play(buyAnimation);
                // Cards that unlock an avatar colour play the clip but do not fly to the avatar
                // button.
                if (card && !HasAny(card->features, CardFeature::AvatarColorUnlock) && avatarButton) {
                    const Vec3 target = avatarButton->transform->Position();
                    // The flight lasts as long as the clip, so both end together, and the panel
                    // keeps its own depth on the way.
                    buyTweenID = TweenPosition(transform, Vec3(target.x, target.y, transform->Position().z),
                                               anim->GetClip(buyAnimation)->length)
                                     .id;
                }
            }
        }
        _selectedShopCard = nullptr;
        if (anim) co_await Until([this] { return !anim->IsPlaying(); });
        SetIsVisible(false);
        if (buyButton) buyButton->SetInteractable(true);
        // Taken out of the queue before it is selected, so it cannot be opened a second time after
        // a later purchase.
        takenOver = m_queuedShopCard;
        m_queuedShopCard = nullptr;
    }
    // Written before the next selection, which SetSelectedShopCard would refuse while the purchase
    // counts as unfinished. With no card waiting, the panel goes on to HIDDEN, which also brings
    // it back to its resting place. Both calls come last because SetState stops all routines, this
    // one included.
    m_currentState = state;
    if (takenOver)
        SetSelectedShopCard(takenOver);
    else if (state == CardState::BOUGHT)
        SetState(CardState::HIDDEN);
}

}
