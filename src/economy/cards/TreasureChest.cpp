/*
 * Runs a chest opening from the tap to the stored cards. The tap starts a routine that switches to
 * the treasure menu, has it draw the hand, opens the chest and clones a face-down tile for each
 * card. A tile's button both turns the tile and reports to the chest, which counts down and brings
 * up the close button at zero. Closing sends the tiles away one after another, stores the cards,
 * tells the listeners and leaves the menu. The chest's `cardsMenu` is shared by these steps, and
 * once it is cleared a deal still waiting gives up.
 */
#include "economy/cards/TreasureChest.h"

#include "avatar/AvatarColors.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "economy/AdventureMapCards.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/ColorsMap.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/stickers/StickerBook.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "engine/tween/Tween.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

WENDRA_COMPONENT(TreasureCardsMenu);
WENDRA_COMPONENT(TreasureCard);
WENDRA_COMPONENT(TreasureChest);
WENDRA_COMPONENT(ChestClicked);

namespace {

constexpr float COLOR_CHANCE = 0.07f;
constexpr float MONEY_BAG_CHANCE = 0.3f;
constexpr double UNLOCK_SOUND_DELAY = 0.01;
constexpr double CREAK_SOUND_DELAY = 0.22;
constexpr double OPENING_SECONDS = 1;
constexpr double TILE_APPEAR_SECONDS = 1.01;
constexpr double TURN_SECONDS = 0.4;
constexpr float FLIGHT_SECONDS = 1;
constexpr double FLIGHT_GAP_SECONDS = 0.2;
constexpr double AFTER_FLIGHTS_SECONDS = 1.1;

void Play(const AudioClipPtr& clip) {
    if (clip) SoundEngine::Instance()->Play(clip);
}

// The layout has to be on while new tiles are placed and off when they fly, or it could move the
// remaining tiles as others leave.
void SetLayouts(const Ref<SceneObject>& holder, bool enabled) {
    if (!holder) return;
    if (const Ref<ContentSizeFitter> fitter = holder->GetComponent<ContentSizeFitter>()) fitter->SetEnabled(enabled);
    if (const Ref<LayoutGroup> layout = holder->GetComponent<LayoutGroup>()) layout->SetEnabled(enabled);
}

}

void TreasureContents::Describe(Description<TreasureContents>& d) {
    d.Field("predeterminedCards", &TreasureContents::predeterminedCards);
    d.Field("totalCards", &TreasureContents::totalCards);
    d.Field("moneyCardID", &TreasureContents::moneyCardID);
}

void TreasureCardsMenu::Describe(Description<TreasureCardsMenu>& d) {
    d.Base<BaseMenu>();
    d.Field("cardsHolder", &TreasureCardsMenu::cardsHolder);
    d.Field("closeButton", &TreasureCardsMenu::closeButton);
    d.Operation("InvokeCloseListener", &TreasureCardsMenu::InvokeCloseListener);
}

// Fills the places in a fixed order: given cards, colour, one item, coin bag, then stickers. With
// three places, one given card and no colour, the item makes two, and the third place is a coin
// bag in 30 % of hands and otherwise a sticker.
std::vector<Ref<Card>> TreasureCardsMenu::PrepareCards(const TreasureContents& contents) {
    // The clamp comes before the cast, because a negative count turned into size_t would be huge
    // and the sticker loop would hardly end.
    const auto total = static_cast<size_t>(std::max(1, contents.totalCards));
    std::vector<Ref<Card>> cards;
    for (const Ref<Card>& card : contents.predeterminedCards) {
        if (cards.size() >= total) break;
        if (!card) continue;
        Log::Info("Added predetermined reward card {}", card->prefabID);
        cards.push_back(card);
    }
    // This step does not look at `total`: three given cards and a lucky colour make a hand of
    // four. With one given card the colour takes the second place and the item the third, so
    // neither bag nor sticker follows.
    if (Random::Value() < COLOR_CHANCE) {
        if (const ColorCardInfo color = GetRandomColorCard(); color.prefabID != 0) {
            cards.push_back(ColorsMap::CreateCardInstance(color));
            Log::Info("Added color unlock reward {}", color.prefabID);
        }
    }
    if (cards.size() < total) {
        // An empty draw, or a card the catalogue does not return, adds nothing and leaves the
        // place to the bag or the stickers.
        if (const CardInfo item = GetRandomItemCard(); item.prefabID != 0) {
            if (const Ref<Card> card = CardsMap::Instance().GetCard(item)) {
                cards.push_back(card);
                Log::Info("Added item reward {}", item.prefabID);
            }
        }
    }
    if (cards.size() < total && contents.moneyCardID != 0 && Random::Value() < MONEY_BAG_CHANCE) {
        if (const Ref<Card> bag = CardsMap::Instance().GetCard(contents.moneyCardID)) {
            cards.push_back(bag);
            Log::Info("Added money bag reward");
        }
    }
    // An empty sticker catalogue leaves the hand short rather than drawing from nothing. One hand never shows the
    // same sticker twice while the catalogue has others to give.
    std::vector<std::string> dealt;
    while (cards.size() < total) {
        const std::optional<StickerInfo> sticker = GetRandomSticker(dealt);
        const Ref<Card> card = sticker ? CreateStickerCard(*sticker) : nullptr;
        // Without this exit an empty catalogue would repeat the loop forever, since `cards` would
        // not grow.
        if (!card) break;
        cards.push_back(card);
        dealt.push_back(sticker->spriteName);
        Log::Info("Added sticker reward {}", sticker->spriteName);
    }
    return cards;
}

// Stickers are told apart by sprite name alone, so two entries with the same sprite count as one
// already dealt. With A, B and C in the catalogue and A dealt, B and C each have one chance in
// two; with all three dealt, each has one in three again.
std::optional<StickerInfo> TreasureCardsMenu::GetRandomSticker(const std::vector<std::string>& dealt) const {
    const std::vector<StickerInfo>& stickers = StickersMap::Instance().stickers;
    if (stickers.empty()) return std::nullopt;
    // These pointers lead into the catalogue's own list, which does not change here; the drawn
    // entry is copied on return.
    std::vector<const StickerInfo*> fresh;
    for (const StickerInfo& sticker : stickers)
        if (std::ranges::find(dealt, sticker.spriteName) == dealt.end()) fresh.push_back(&sticker);
    if (fresh.empty()) return stickers[Random::Index(stickers.size())];
    return *fresh[Random::Index(fresh.size())];
}

// The prefab must carry both a StickerCard and a Card, as both are used without a check. The new
// object stays inactive because it only holds the card's data; the tile cloned later is what shows
// its picture.
Ref<Card> TreasureCardsMenu::CreateStickerCard(const StickerInfo& sticker) {
    const Ref<SceneObject> card = Instantiate(GENERIC_STICKER_CARD, sceneObject);
    card->SetActive(false);
    card->name = "StickerCard_" + sticker.spriteName;
    card->GetComponent<StickerCard>()->stickerInfo = sticker;
    const Ref<Card> face = card->GetComponent<Card>();
    face->picture = Resources::Load<Sprite>(sticker.spriteName);
    return face;
}

// Eye and skin colours are not drawn, even when marked as rewards. Without a player or avatar
// colours nothing counts as unlocked, so the choice is among all rewardable clothes and hair
// colours. An identifier of 0 tells the caller that nothing was left to give.
ColorCardInfo TreasureCardsMenu::GetRandomColorCard() const {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    const std::vector<int32_t> unlocked =
        player && player->avatarColors() ? player->avatarColors()->GetUnlockedColorIDs() : std::vector<int32_t>{};
    std::vector<ColorCardInfo> candidates;
    for (const ColorCardInfo& color : ColorsMap::Instance().GetColors()) {
        const bool wearable = color.colorType == ColorUnlockType::Clothes || color.colorType == ColorUnlockType::Hair;
        if (wearable && color.rewardColor && std::ranges::find(unlocked, color.prefabID) == unlocked.end())
            candidates.push_back(color);
    }
    return candidates.empty() ? ColorCardInfo{} : candidates[Random::Index(candidates.size())];
}

// Nothing here looks at what the player owns, so the choice rests on the catalogue and, on the
// adventure map, its blacklist.
CardInfo TreasureCardsMenu::GetRandomItemCard() const {
    std::vector<CardInfo> candidates;
    const bool onTheMap = AdventureMapCards::IsPlayingAdventureMap();
    for (const CardInfo& card : CardsMap::Instance().GetFilteredCardInfoList()) {
        if (card.cardCategory == CardCategory::PETS) continue;
        // Colour unlocks have a draw and a chance of their own, so they stay out of this one.
        if (!HasAny(card.features, CardFeature::PossibleReward) || card.isColorUnlock()) continue;
        if (onTheMap && AdventureMapCards::IsCardBlacklisted(card.prefabID)) continue;
        candidates.push_back(card);
    }
    // On the map the shop card comes three more times; an edition without it gets empty draws, which give no card.
    if (onTheMap)
        candidates.insert(candidates.end(), 3,
                          CardsMap::CheckIDExists(AdventureMapCards::SHOP_CARD_ID)
                              ? CardsMap::Instance().GetCardInfo(AdventureMapCards::SHOP_CARD_ID)
                              : CardInfo{});
    // With 17 candidates and the three extra entries of the map, the draw is among 20, and those
    // three come up 15 % of the time.
    return candidates.empty() ? CardInfo{} : candidates[Random::Index(candidates.size())];
}

// A deal leaves the layouts off once its tiles are placed, so the menu turns them on again for the
// next hand.
void TreasureCardsMenu::OnShowMenu() {
    SetLayouts(cardsHolder, true);
}

// The button goes off before the listener runs, so that a second tap does not start another
// closing and store the same cards twice.
void TreasureCardsMenu::InvokeCloseListener() {
    if (closeButton) closeButton->SetInteractable(false);
    if (closeListener) closeListener();
}

void TreasureCard::Describe(Description<TreasureCard>& d) {
    d.Field("cardBGImage", &TreasureCard::cardBGImage);
    d.Field("cardBGSpriteHidden", &TreasureCard::cardBGSpriteHidden);
    d.Field("cardBGSpriteOpen", &TreasureCard::cardBGSpriteOpen);
    d.Field("smokePuff", &TreasureCard::smokePuff);
    d.Field("starParticles", &TreasureCard::starParticles);
    d.Field("cardContent", &TreasureCard::cardContent);
    d.Field("cardAppearParticles", &TreasureCard::cardAppearParticles);
    d.Field("animator", &TreasureCard::animator);
    d.Field("picture", &TreasureCard::picture);
    d.Field("title", &TreasureCard::title);
    d.Field("description", &TreasureCard::description);
    d.Field("cardRevealSound", &TreasureCard::cardRevealSound);
    d.Operation("RevealCard", &TreasureCard::RevealCard);
}

// The inventory is written back to the progress only when AddCard returns true; the avatar buttons
// are refreshed in either case.
void TreasureCard::AddCardToPlayerProfile(Ref<Card> card, bool disableUse) {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player || !card) return;
    const auto inventory = PlayerInventory::Of(*player->progress());
    if (inventory->AddCard(card, disableUse)) player->progress()->SetSetting(ProgressID::playerInventory, inventory);
    AvatarButtonManager::UpdateButtonsAvailability();
}

// The tap target is the Button on the tile's first child, so the order of children in the prefab
// matters. It starts disabled and is enabled by Ready, after the appearing animation.
void TreasureCard::OnCreate() {
    if (cardBGImage) cardBGImage->sprite = cardBGSpriteHidden;
    const std::vector<Ref<SceneObject>> children = sceneObject->Children();
    if (!children.empty()) button = children.front()->GetComponent<Button>();
    if (button) button->SetInteractable(false);
}

void TreasureCard::OnStart() {
    if (animator) animator->Play();
    if (cardAppearParticles) cardAppearParticles->SetActive(true);
    CallAfter(TILE_APPEAR_SECONDS, [this] { Ready(); });
}

// The stopped animation may leave the tile part-way, so the identity rotation and a scale of 1 put
// it at rest. RevealCard can run before this point, hence the test of `revealed`: a tile already
// turned must not get its stars or its button back.
void TreasureCard::Ready() {
    if (animator) animator->Stop();
    if (cardAppearParticles) cardAppearParticles->SetActive(false);
    transform->SetLocalRotation(Quat(1, 0, 0, 0));
    transform->SetLocalScale(Vec3(1));
    if (starParticles) starParticles->SetActive(!revealed);
    if (button) button->SetInteractable(!revealed);
}

// Stopping the flight keeps its completion callback, which holds `this`, from running on a
// destroyed tile. An identifier of 0 means that no flight is under way.
void TreasureCard::OnDestroy() {
    if (tweenID != 0) Tween{tweenID}.Stop();
}

void TreasureCard::SetCard(Ref<Card> value) {
    card = value;
    if (!card) return;
    if (picture) CardIconColor::ShowPicture(*picture, card);
    if (title) title->text = card->TranslatedTitle();
    if (description) description->text = card->TranslatedDescription();
}

// The listener hangs on the button's click and is not called by RevealCard. The button is looked
// up in OnCreate, so this must come after it.
void TreasureCard::AddRevealListener(std::function<void()> listener) {
    if (button) button->onClick.Add(std::move(listener));
}

// A tile turns once. The guard matters most for USE_ON_ACQUIRE cards, whose effect runs here and
// not at closing: a second pass would apply it twice. The face follows after TURN_SECONDS, when
// the smoke is already showing.
void TreasureCard::RevealCard() {
    if (revealed) return;
    revealed = true;
    Play(cardRevealSound);
    if (starParticles) starParticles->SetActive(false);
    if (button) button->SetInteractable(false);
    if (smokePuff) smokePuff->SetActive(true);
    CallAfter(TURN_SECONDS, [this] { ShowFace(); });
    if (card && card->Category() == CardCategory::USE_ON_ACQUIRE) card->Use();
}

void TreasureCard::ShowFace() {
    if (cardBGImage) cardBGImage->sprite = cardBGSpriteOpen;
    if (cardContent) cardContent->SetActive(true);
}

// The three tweens run together for the same time: down to a hundredth of the size, two full turns
// and the move. Only the move carries the completion that destroys the tile.
void TreasureCard::HideCard(Vec3 target) {
    TweenScale(transform, transform->LocalScale() * 0.01f, FLIGHT_SECONDS).Ease(Ease::QuadIn);
    TweenLocalRotation(transform, Vec3(0, 0, 720), FLIGHT_SECONDS).Relative().Ease(Ease::QuadIn);
    tweenID = TweenPosition(transform, target, FLIGHT_SECONDS)
                  .Ease(Ease::ExpoIn)
                  .OnComplete([this] {
                      // Cleared before the destruction, so that OnDestroy does not stop the tween
                      // from within its own callback.
                      tweenID = 0;
                      Destroy(sceneObject);
                  })
                  .id;
}

void TreasureChest::Describe(Description<TreasureChest>& d) {
    d.Field("cardPrefab", &TreasureChest::cardPrefab);
    d.Field("treasureContents", &TreasureChest::treasureContents);
    d.Field("unlockSound", &TreasureChest::unlockSound);
    d.Field("creakSound", &TreasureChest::creakSound);
    d.Field("cardsAnimateSound", &TreasureChest::cardsAnimateSound);
    d.Field("animator", &TreasureChest::animator);
    d.Field("chestTransform", &TreasureChest::chestTransform);
    d.Field("lockImage", &TreasureChest::lockImage);
    d.Field("fluff", &TreasureChest::fluff);
    d.Field("ClosedListeners", &TreasureChest::ClosedListeners);
    d.Operation("GiveCards", &TreasureChest::GiveCards);
}

void TreasureChest::OnCreate() {
    if (!animator) animator = GetComponent<AnimationPlayer>();
}

// Inactive parts are included, since the lock and the fluff are shown and hidden with the chest's
// state.
void TreasureChest::GiveCards() {
    // A chest gives its cards once: the robots leave it alone from now on.
    for (const Ref<Transform>& part : transform->GetComponentsInChildren<Transform>(Inactive::Include))
        CallOperation(part->sceneObject, "SetClickProbability", 0.0);
    StartRoutine(Deal());
}

// The hand is drawn before the chest opens, so it is settled while the animation plays. The close
// button is hidden first, as it may still be showing from an earlier hand.
Routine TreasureChest::Deal() {
    const Ref<SceneObject> menu = MenuManager::Instance()->SwitchMenu(std::string(TreasureCardsMenu::MENU_NAME));
    cardsMenu = menu ? menu->GetComponent<TreasureCardsMenu>() : nullptr;
    if (!cardsMenu) {
        Log::Error("No treasure menu");
        co_return;
    }
    // This replaces the listener of any earlier chest, so the menu's close button answers to the
    // one opened last.
    cardsMenu->closeListener = [this] { Close(); };
    cards = cardsMenu->PrepareCards(treasureContents);
    // One slot for each card keeps both lists in step by index; a slot stays null where there is
    // no card.
    treasureCards.assign(cards.size(), nullptr);
    ShowCloseButton(false);
    co_await EndOfFrame();

    OpenChest();
    co_await Seconds(OPENING_SECONDS);
    // NotifyClosing clears `cardsMenu`, so a menu left during the wait ends the deal before a tile
    // is cloned into it.
    if (!cardsMenu) co_return;

    Play(cardsAnimateSound);
    // The loop below does not suspend, so the count is complete before the first tap can lower it.
    unrevealedCardsCount = 0;
    for (size_t i = 0; i < cards.size(); i++) {
        if (!cards[i]) continue;
        const Ref<TreasureCard> tile = Clone(cardPrefab, cardsMenu->cardsHolder);
        tile->sceneObject->SetActive(true);
        tile->SetCard(cards[i]);
        tile->AddRevealListener([this] { CardRevealed(); });
        treasureCards[i] = tile;
        unrevealedCardsCount++;
    }
    // With nothing dealt there is nothing to turn, and the child must still be able to leave.
    if (unrevealedCardsCount == 0) ShowCloseButton(true);
    // The layout gets a frame with the new tiles in it before it is switched off. The menu may
    // have gone in that frame, hence the test after it.
    co_await NextFrame();
    if (cardsMenu) SetLayouts(cardsMenu->cardsHolder, false);
}

// Both states are set because InvokeCloseListener turns off only the interaction; making the
// button visible alone would leave it dead for the next hand.
void TreasureChest::ShowCloseButton(bool shown) const {
    if (!cardsMenu || !cardsMenu->closeButton) return;
    cardsMenu->closeButton->sceneObject->SetActive(shown);
    cardsMenu->closeButton->SetInteractable(shown);
}

// Starts the animation and returns at once; Deal does the waiting. The sound delays count from
// here, and both fall within OPENING_SECONDS.
void TreasureChest::OpenChest() {
    if (openListener) openListener();
    if (unlockSound) CallAfter(UNLOCK_SOUND_DELAY, [this] { Play(unlockSound); });
    if (creakSound) CallAfter(CREAK_SOUND_DELAY, [this] { Play(creakSound); });
    if (fluff) fluff->SetActive(false);
    if (animator) animator->Play("Open");
}

void TreasureChest::CloseChest() {
    if (animator) animator->Play("Close");
}

// Sets only the look and the tap, and deals nothing. An opened chest ignores `canOpen`. Otherwise
// true shows the fluff and allows the tap, while false shows the lock and blocks it.
void TreasureChest::SetAlreadyOpened(bool alreadyOpened, bool canOpen) {
    const Ref<Button> tap = chestTransform ? chestTransform->GetComponent<Button>() : nullptr;
    if (alreadyOpened) {
        if (Game::IsDebugBuild) Log::Info("Chest already opened!");
        if (fluff) fluff->SetActive(false);
        if (lockImage) lockImage->SetActive(false);
        if (animator) animator->Play("Opened");
        if (tap) tap->SetInteractable(false);
        return;
    }
    if (lockImage) lockImage->SetActive(!canOpen);
    if (fluff) fluff->SetActive(canOpen);
    if (animator) animator->Play("Closed");
    if (tap) tap->SetInteractable(canOpen);
}

// With three tiles the count goes 3, 2, 1, 0, and the third tap shows the close button.
void TreasureChest::CardRevealed() {
    if (--unrevealedCardsCount > 0) return;
    Log::Info("All cards revealed");
    ShowCloseButton(true);
}

void TreasureChest::Close() {
    StartRoutine(Closing());
}

// Three tiles leave at 0, 0.2 and 0.4 s. The last one lands at 1.4 s, and the final wait, begun at
// 0.6 s, ends at 1.7 s, so the cards are stored after every flight is over. Without an avatar
// button the tiles fly to the default position.
Routine TreasureChest::Closing() {
    const Ref<SceneObject> avatarButton = SceneObject::Find("AvatarButton");
    const Vec3 target = avatarButton ? avatarButton->transform->Position() : Vec3();
    for (const Ref<TreasureCard>& tile : treasureCards) {
        if (!tile) continue;
        tile->HideCard(target);
        co_await Seconds(FLIGHT_GAP_SECONDS);
    }
    co_await Seconds(AFTER_FLIGHTS_SECONDS);
    for (const Ref<Card>& card : cards) {
        // One card that cannot be stored must not cost the child the others.
        try {
            // The `true` is `disableUse`; a USE_ON_ACQUIRE card has already had its effect when
            // its tile was turned.
            if (card) TreasureCard::AddCardToPlayerProfile(card, true);
        } catch (const std::exception& exception) {
            Log::Error("Error adding treasure cards to player inventory! {}", exception.what());
        }
    }
    NotifyClosing();
}

// The listeners run while `cardsMenu` and `cards` are still set, so they can read both from the
// chest they are handed.
void TreasureChest::NotifyClosing() {
    ClosedListeners.Raise(Ref<TreasureChest>(this));
    ShowCloseButton(false);
    if (cardsMenu) cardsMenu->BackToPreviousMenu();
    cardsMenu = nullptr;
}

void ChestClicked::Describe(Description<ChestClicked>& d) {
    d.Operation("OnClick", &ChestClicked::OnClick);
}

// The button goes off first because GiveCards does not itself check for a second call. A part
// without a Button still works, but one without a chest above it throws.
void ChestClicked::OnClick() {
    if (const Ref<Button> button = GetComponent<Button>()) button->SetInteractable(false);
    const Ref<TreasureChest> chest = GetComponentInParent<TreasureChest>();
    if (!chest) throw InvalidOperationException("A tapped chest part needs a TreasureChest above it");
    chest->GiveCards();
}

}
