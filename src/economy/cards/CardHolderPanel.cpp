/*
 * Deals a random hand of the player's in-level cards, shows them as buttons in a strip and plays
 * the one that is pressed. On its first enable the panel draws templates from CardsMap, clones
 * them and gives each clone to a holder. A press goes through UseCard, which turns away a card
 * whose behaviour class is already acting. After that the card's own events drive both types: the
 * holder tints, drains and shrinks its picture, while the panel records the card, frees its class
 * and slides out once no unspent holder is left.
 */
#include "economy/cards/CardHolderPanel.h"

#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/TrialCardBehaviour.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/GameModule.h"
#include "ui/layout/DPIScalers.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(CardIconHolder);
WENDRA_COMPONENT(CardHolderPanel);

namespace {

constexpr Color IN_USE_TINT{0.5f, 1, 0.1f, 1};
constexpr float SLIDE_SECONDS = 0.75f;

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
    return std::ranges::find(ids, id) != ids.end();
}

// The class name stands for the card's kind, so two different cards with the same behaviour class
// cannot act together. A null card or one without a behaviour gives an empty name.
std::string BehaviourClass(const Ref<Card>& card) {
    const Ref<BaseCardBehaviour> behaviour = card ? card->CardBehaviour() : nullptr;
    return behaviour ? behaviour->ClassName() : std::string();
}

}

void CardIconHolder::Describe(Description<CardIconHolder>& d) {
    d.Field("icon", &CardIconHolder::icon);
    d.Field("iconShade", &CardIconHolder::iconShade);
}

void CardIconHolder::OnCreate() {
    buttonImage = GetComponent<Image>();
    button = GetComponent<Button>();
    if (buttonImage) origColor = buttonImage->color;
}

void CardIconHolder::OnDestroy() {
    Listen(false);
}

void CardIconHolder::Listen(bool on) {
    if (!card) return;
    if (!on) {
        card->CardUsingEndedListeners.RemoveAll(this);
        card->CardUsingStartedListeners.RemoveAll(this);
        card->CardUsedListeners.RemoveAll(this);
        return;
    }
    card->CardUsingEndedListeners.Add(this, &CardIconHolder::CardUsingEnded);
    card->CardUsingStartedListeners.Add(this, &CardIconHolder::CardUsingStarted);
    card->CardUsedListeners.Add(this, &CardIconHolder::CardUsed);
}

void CardIconHolder::SetCard(Ref<Card> value) {
    // Must run while `card` is still the old one; after the assignment its listeners could no
    // longer be reached.
    Listen(false);
    card = std::move(value);
    Listen(true);
    expiringCard = card ? card->GetComponent<ExpiringTrialCardBehaviour>() : nullptr;
    // The duration at this moment counts as the full one, and CardUsed later measures the trials
    // left against it.
    if (expiringCard) maxCardDuration = expiringCard->durationInTrials;
    if (icon) CardIconColor::ShowPicture(*icon, card);
    if (iconShade) iconShade->sprite = icon ? icon->sprite : nullptr;
    SetProgress(1);
    animatedProgress = 1;
    ShowShares();
}

// An expiring card only gets a new target here, and OnUpdate lets the picture follow. Other cards
// stay whole even at 0 and leave by the shrinking in CardUsingEnded.
void CardIconHolder::SetProgress(float value) {
    currentProgress = value;
    if (expiringCard) return;
    animatedProgress = 1;
    ShowShares();
}

void CardIconHolder::ShowShares() {
    if (icon) {
        icon->fillAmount = animatedProgress;
        icon->SetEnabled(animatedProgress > 0);
    }
    if (iconShade) {
        iconShade->fillAmount = 1 - animatedProgress;
        iconShade->SetEnabled(1 - animatedProgress > 0);
    }
}

void CardIconHolder::CardUsingStarted(Ref<Card>) {
    if (button) button->SetEnabled(false);
    if (buttonImage) buttonImage->color = IN_USE_TINT;
    inUse = true;
}

void CardIconHolder::CardUsed(Ref<Card>) {
    // With 2 of 3 trials left the target becomes about 0.67. At 0 trials left nothing changes
    // here, as CardUsingEnded sets the final 0; the last test also prevents a division by zero.
    if (!expiringCard || expiringCard->durationInTrials <= 0 || maxCardDuration <= 0) return;
    SetProgress(static_cast<float>(expiringCard->durationInTrials) / static_cast<float>(maxCardDuration));
    if (Game::IsDebugBuild) Log::Info("Card {} progress is now {}", card->sceneObject->name, currentProgress);
}

void CardIconHolder::CardUsingEnded(Ref<Card>) {
    used = true;
    inUse = false;
    SetProgress(0);
    if (buttonImage) buttonImage->color = origColor;
    // CardUsingStarted disabled the button. It comes back enabled but not interactable, so a spent
    // card cannot be pressed while it shrinks.
    if (button) {
        button->SetEnabled(true);
        button->interactable = false;
    }
    for (const Ref<Image>& image : {icon, iconShade}) {
        if (!image) continue;
        Tween shrink = TweenScale(image->sceneObject->transform, Vec3(0), 0.6f).Delay(0.1f).Ease(Ease::BackIn);
        if (image == icon)
            shrink.OnComplete([this] {
                for (const Ref<Image>& gone : {icon, iconShade})
                    if (gone) gone->sceneObject->SetActive(false);
                if (card) card->sceneObject->SetActive(false);
            });
    }
}

void CardIconHolder::OnUpdate() {
    if (!expiringCard || animatedProgress <= currentProgress) return;
    // The shown share falls by the frame time, so going from 1 to 0.67 takes about a third of a
    // second. The lower bound keeps it from passing the target.
    animatedProgress = std::clamp(animatedProgress - Time::deltaTime, currentProgress, 1.0f);
    ShowShares();
}

void CardHolderPanel::Describe(Description<CardHolderPanel>& d) {
    d.Field("cardIconHolderPrefab", &CardHolderPanel::cardIconHolderPrefab);
    d.Field("usableCardsCount", &CardHolderPanel::usableCardsCount);
    d.Field("cardUseAudio", &CardHolderPanel::cardUseAudio);
    d.Field("orientation", &CardHolderPanel::orientation);
}

void CardHolderPanel::OnEnable() {
    // A shake cut short by hiding the panel must not block the next one.
    iconTween = -1;
    if (dealt) return;
    // Set before Deal, which may switch the object off again; a later enable then keeps the hand
    // already dealt.
    dealt = true;
    Deal();
}

void CardHolderPanel::OnDestroy() {
    iconAnim.Stop();
    Tween{iconTween}.Stop();
    Tween{moveTween}.Stop();
}

void CardHolderPanel::Deal() {
    ApplyOrientation();
    for (const Ref<Card>& card : DrawCards())
        AddHolder(card);
    gameModule = GameModule::FindModule<GameModule>();
    if (cards.empty() || (gameModule && !level.allowsCards)) {
        sceneObject->SetActive(false);
        return;
    }
    // The layout has to place the new holders first, because AnimatePanel measures the panel to
    // find how far to slide.
    Canvas::UpdateAll();
    AnimatePanel(0.5f, false);
}

void CardHolderPanel::ApplyOrientation() {
    const bool horizontal = orientation == PanelOrientation::HORIZONTAL;
    if (const Ref<HorizontalLayoutGroup> row = GetComponent<HorizontalLayoutGroup>()) row->SetEnabled(horizontal);
    if (const Ref<VerticalLayoutGroup> column = GetComponent<VerticalLayoutGroup>()) column->SetEnabled(!horizontal);
    if (const Ref<ComponentDPIScaler> scaler = GetComponent<ComponentDPIScaler>())
        scaler->constraintDirection = horizontal ? ConstraintDirection::Height : ConstraintDirection::Width;
}

std::vector<Ref<Card>> CardHolderPanel::DrawCards() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player) return {};
    std::vector<CardInfo> candidates =
        PlayerInventory::Of(*player->progress())->GetCardsOfCategory(CardCategory::INGAME);
    // A whitelist with entries replaces the blacklist: if both hold only card 7, card 7 is still a
    // candidate and the others are not.
    std::erase_if(candidates, [this](const CardInfo& card) {
        return whitelistedCardIDs.empty() ? Contains(blacklistedCardIDs, card.prefabID)
                                          : !Contains(whitelistedCardIDs, card.prefabID);
    });
    const int count = std::min(static_cast<int>(candidates.size()), usableCardsCount);
    std::vector<Ref<Card>> drawn;
    // Draws without replacement: with 6 candidates and a limit of 4, the picks are made from 6, 5,
    // 4 and then 3 cards. `count` is fixed beforehand, so a skipped template leaves the hand one
    // card short.
    for (int i = 0; i < count; i++) {
        const int index = Random::Range(0, static_cast<int>(candidates.size()));
        const Ref<Card> prefab = CardsMap::Instance().GetCard(candidates[index]);
        candidates.erase(candidates.begin() + index);
        // A missing prefab throws inside GetCard; null here means a prefab without a Card
        // component.
        if (!prefab) continue;
        const Ref<SceneObject> copy = Clone(prefab->sceneObject);
        drawn.push_back(copy->GetComponent<Card>());
    }
    return drawn;
}

void CardHolderPanel::AddHolder(Ref<Card> card) {
    const Ref<CardIconHolder> holder = Clone(cardIconHolderPrefab, sceneObject)->GetComponent<CardIconHolder>();
    holder->sceneObject->SetActive(true);
    // SetCard adds the holder's listener before the panel adds its own. The panel's CardUsingEnded
    // reads IsUsed(), which the holder's listener sets, so the holder has to hear of the end
    // first.
    holder->SetCard(card);
    card->CardUsingEndedListeners.Add(this, &CardHolderPanel::CardUsingEnded);
    card->sceneObject->SetParent(holder->sceneObject, Keep::LocalPose);
    card->sceneObject->SetActive(true);
    if (const Ref<Button> button = holder->GetButton()) button->onClick.Add(this, [this, holder] { UseCard(holder); });
    cards.push_back(holder);
}

bool CardHolderPanel::InEffect(const Ref<Card>& card) const {
    return std::ranges::find(cardsInProgress, BehaviourClass(card)) != cardsInProgress.end();
}

bool CardHolderPanel::UseCard(Ref<CardIconHolder> holder) {
    // These cases fail without a shake, unlike the two refusals below. An empty `takesCards` means
    // that the level sets no restriction.
    if (Game::Paused() || !holder || (level.takesCards && !level.takesCards())) return false;
    const Ref<Card> card = holder->GetCard();
    if (!card) return false;
    if (InEffect(card)) {
        if (Game::IsDebugBuild) Log::Info("Tried to use a card type that is already in use: {}", BehaviourClass(card));
        Refuse(holder);
        return false;
    }
    if (!card->CanUse()) {
        Refuse(holder);
        return false;
    }
    if (!card->Use()) return false;
    if (cardUseAudio) SoundEngine::Instance()->Play(cardUseAudio, 1);
    if (const Ref<Button> button = holder->GetButton()) button->interactable = false;
    cardsInProgress.push_back(BehaviourClass(card));
    return true;
}

std::vector<Ref<CardIconHolder>> CardHolderPanel::GetUsableCards() const {
    std::vector<Ref<CardIconHolder>> usable;
    for (const Ref<CardIconHolder>& holder : cards)
        if (holder && !holder->IsUsed() && !holder->IsInUse() && holder->GetCard() && holder->GetCard()->CanUse())
            usable.push_back(holder);
    return usable;
}

void CardHolderPanel::Refuse(Ref<CardIconHolder> holder) {
    // Allows one shake at a time. A second one on the same holder would take the darkened colour
    // and tilted rotation for the resting state and restore those.
    if (iconTween != -1) return;
    iconAnim = StartRoutine(RefusalRoutine(std::move(holder)));
}

Routine CardHolderPanel::RefusalRoutine(Ref<CardIconHolder> holder) {
    const Ref<Button> button = holder->GetButton();
    const bool wasInteractable = button && button->interactable;
    if (button) button->interactable = false;
    const Color color = holder->icon ? holder->icon->color : Color{};
    if (holder->icon) holder->icon->color = Color{color.r * 0.75f, color.g * 0.75f, color.b * 0.75f, color.a};
    const Ref<Transform> shaken = holder->sceneObject->transform;
    const Vec3 rotation = shaken->LocalEulerAngles();
    // The middle swing covers 20 degrees and the outer two 10, so 0.1 against 0.05 seconds keeps
    // the speed at 200 degrees per second. The last step returns to the starting rotation.
    for (const auto [angle, seconds] : {std::pair{10.0f, 0.05f}, {-10.0f, 0.1f}, {0.0f, 0.05f}}) {
        const Tween step = TweenLocalRotation(shaken, rotation + Vec3(0, 0, angle), seconds);
        iconTween = step.id;
        co_await step;
    }
    // The holder may have been destroyed during the waits. The button gets back its earlier state,
    // not simply true, because the card may be acting or spent.
    if (holder) {
        if (holder->icon) holder->icon->color = color;
        shaken->SetLocalEulerAngles(rotation);
        if (button) button->interactable = wasInteractable;
    }
    iconTween = -1;
}

void CardHolderPanel::CardUsingEnded(Ref<Card> card) {
    usedCards.push_back(card->prefabID);
    // Null holders count as spent. The delay of 1 lets the last picture finish, as its shrinking
    // ends after 0.1 + 0.6 = 0.7 seconds.
    if (std::ranges::all_of(cards, [](const Ref<CardIconHolder>& holder) { return !holder || holder->IsUsed(); }))
        AnimatePanel(1, true);
    // UseCard admits one card per class, so removing this entry lets the next card of the kind be
    // played.
    if (const auto running = std::ranges::find(cardsInProgress, BehaviourClass(card)); running != cardsInProgress.end())
        cardsInProgress.erase(running);
}

// Slides by the panel's own size: a vertical strip leaves to the left by its width, a horizontal
// one upwards by its height. A horizontal strip 120 high that rests at y 900 starts at 1020 and
// comes down to 900. When showing, the current position is taken as the resting place, so the
// panel must already stand there.
void CardHolderPanel::AnimatePanel(float delay, bool hide) {
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    const std::array<Vec3, 4> corners = rect->WorldCorners();
    const float width = corners[2].x - corners[0].x;
    const float height = corners[1].y - corners[0].y;
    const Vec3 here = transform->Position();
    const Vec3 away = orientation == PanelOrientation::VERTICAL ? here - Vec3(width, 0, 0) : here + Vec3(0, height, 0);
    Tween{moveTween}.Stop();
    if (hide) {
        moveTween = TweenPosition(transform, away, SLIDE_SECONDS)
                        .Delay(delay)
                        .Ease(Ease::ExpoOut)
                        .OnComplete([this] { sceneObject->SetActive(false); })
                        .id;
    } else {
        transform->SetPosition(away);
        moveTween = TweenPosition(transform, here, SLIDE_SECONDS).Delay(delay).Ease(Ease::ExpoOut).id;
    }
}

}
