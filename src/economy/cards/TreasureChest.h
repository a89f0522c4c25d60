#pragma once

#include "economy/CardInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/scene/Event.h"
#include "ui/menus/BaseMenu.h"

#include <functional>
#include <optional>

namespace WendraGame {

class AnimationPlayer;
class AudioSource;
class Button;
class CanvasLabel;
class Card;
struct ColorCardInfo;
struct StickerInfo;
class Image;
class ParticleSystem;
struct Sprite;

/// What one chest gives: its fixed cards first, then chance and stickers up to `totalCards`.
struct TreasureContents {
    static void Describe(Description<TreasureContents>& d);

    std::vector<Ref<Card>> predeterminedCards;
    /// Below 1 counts as 1.
    int32_t totalCards = 3;
    /// 0 gives no coin bag.
    int32_t moneyCardID = 900802926;
};

/// The menu into which a chest deals its cards face down. Escape does not close it: the child leaves by its close
/// button, which shows when every card is turned.
class TreasureCardsMenu : public BaseMenu {
public:
    static constexpr std::string_view MENU_NAME = "TreasureCardsMenu";
    static constexpr std::string_view GENERIC_STICKER_CARD = "cards/GenericStickerCard";

    static void Describe(Description<TreasureCardsMenu>& d);

    /// The cards of one opening, in the order they are dealt. Never more than `totalCards` but for a lucky colour.
    std::vector<Ref<Card>> PrepareCards(const TreasureContents& contents);
    /// A reward colour the player has not unlocked, or the empty record.
    ColorCardInfo GetRandomColorCard() const;
    /// A reward item of the catalogue, or the empty record.
    CardInfo GetRandomItemCard() const;
    /// A sticker of the catalogue, each as likely, among those not yet `dealt` in this hand (among them all once
    /// every one has been); none when the catalogue is empty.
    std::optional<StickerInfo> GetRandomSticker(const std::vector<std::string>& dealt) const;
    /// A card of its own for the sticker, kept under the menu until the hand is stored.
    Ref<Card> CreateStickerCard(const StickerInfo& sticker);
    void InvokeCloseListener();

    void OnShowMenu() override;
    bool HandleESCPress() override { return true; }

    Ref<SceneObject> cardsHolder;
    Ref<Button> closeButton;
    std::function<void()> closeListener;
};

/// One card of a chest's hand: face down until tapped, then turned with a puff; at closing it flies to the avatar
/// button.
class TreasureCard : public Component {
public:
    static void Describe(Description<TreasureCard>& d);

    /// Puts the card into the current player's inventory and stores it. The adventure map gives back a shop card
    /// with it too.
    static void AddCardToPlayerProfile(Ref<Card> card, bool disableUse);

    void SetCard(Ref<Card> value);
    Ref<Card> GetCard() const { return card; }
    void RevealCard();
    void AddRevealListener(std::function<void()> listener);
    /// Shrinks, spins and flies to `target`, then is destroyed.
    void HideCard(Vec3 target);
    bool Revealed() const { return revealed; }
    Ref<Button> GetButton() const { return button; }

    Ref<Image> cardBGImage;
    std::shared_ptr<Sprite> cardBGSpriteHidden;
    std::shared_ptr<Sprite> cardBGSpriteOpen;
    Ref<SceneObject> smokePuff;
    Ref<SceneObject> starParticles;
    Ref<SceneObject> cardContent;
    Ref<SceneObject> cardAppearParticles;
    Ref<AnimationPlayer> animator;
    Ref<Image> picture;
    Ref<CanvasLabel> title;
    Ref<CanvasLabel> description;
    AudioClipPtr cardRevealSound;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Ready();
    void ShowFace();

    Ref<Button> button;
    Ref<Card> card;
    int tweenID = 0;
    bool revealed = false;
};

/// A chest on a map or a selector. Tapped, it opens, deals its cards into the treasure menu and, once the child has
/// turned them all and closed the menu, stores them in the inventory. Its owner records that the chest was opened in
/// `ClosedListeners`, which come after the cards are stored: a run that ends before then leaves the chest closed and
/// the cards unclaimed, never claimed and lost.
class TreasureChest : public Component {
public:
    static void Describe(Description<TreasureChest>& d);

    void GiveCards();
    void OpenChest();
    void CloseChest();
    void SetAlreadyOpened(bool alreadyOpened, bool canOpen);
    Ref<SceneObject> GetFluff() const { return fluff; }
    void Close();
    void CardRevealed();
    void NotifyClosing();
    void ClearOpenListeners() { openListener = nullptr; }
    const std::vector<Ref<Card>>& Cards() const { return cards; }
    Ref<TreasureCardsMenu> CardsMenu() const { return cardsMenu; }

    Event<Ref<TreasureChest>> ClosedListeners;
    Ref<TreasureCard> cardPrefab;
    TreasureContents treasureContents;
    AudioClipPtr unlockSound;
    AudioClipPtr creakSound;
    AudioClipPtr cardsAnimateSound;
    Ref<AnimationPlayer> animator;
    Ref<SceneObject> chestTransform;
    Ref<SceneObject> lockImage;
    Ref<SceneObject> fluff;
    std::function<void()> openListener;

protected:
    void OnCreate() override;

private:
    Routine Deal();
    Routine Closing();
    void ShowCloseButton(bool shown) const;

    std::vector<Ref<Card>> cards;
    std::vector<Ref<TreasureCard>> treasureCards;
    int32_t unrevealedCardsCount = 0;
    Ref<TreasureCardsMenu> cardsMenu;
};

/// The part of a chest that the child taps.
class ChestClicked : public Component {
public:
    static void Describe(Description<ChestClicked>& d);

    void OnClick();
};

}
