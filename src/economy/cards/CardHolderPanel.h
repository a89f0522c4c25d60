#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <functional>

namespace WendraGame {

class Button;
class Card;
class ExpiringTrialCardBehaviour;
class GameModule;
class Image;
class SceneObject;

/// One card button of the in-level card panel. While an expiring card acts, its picture drains away trial by trial.
class CardIconHolder : public Component {
public:
    static void Describe(Description<CardIconHolder>& d);

    Ref<Card> GetCard() const { return card; }
    /// Moves the holder's listeners from the card shown before to this one, and shows it whole.
    void SetCard(Ref<Card> value);
    float Progress() const { return currentProgress; }
    /// For a card that does not expire, shows the whole picture and no shade.
    void SetProgress(float value);
    float ShownProgress() const { return animatedProgress; }
    bool IsUsed() const { return used; }
    bool IsInUse() const { return inUse; }
    Ref<Button> GetButton() const { return button; }

    Ref<Image> icon;
    Ref<Image> iconShade;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Listen(bool on);
    void CardUsingStarted(Ref<Card> used);
    void CardUsed(Ref<Card> used);
    void CardUsingEnded(Ref<Card> used);
    void ShowShares();

    Ref<Image> buttonImage;
    Ref<Button> button;
    Ref<Card> card;
    Ref<ExpiringTrialCardBehaviour> expiringCard;
    int maxCardDuration = 0;
    float currentProgress = 1;
    float animatedProgress = 1;
    Color origColor;
    bool used = false;
    bool inUse = false;
};

/// The strip of in-level cards. It deals up to `usableCardsCount` of the player's in-level cards at random when a
/// level starts, slides in, lets one card of each kind act at a time, and slides out once every dealt card is spent.
class CardHolderPanel : public Component {
public:
    WENDRA_NESTED_ENUM(PanelOrientation, int32_t, HORIZONTAL, VERTICAL);

    /// What the panel must know of the level that it is in. The trial game that makes the panel fills it in.
    struct Level {
        /// Whether a card may be played now: the level goes on and a trial is running.
        std::function<bool()> takesCards;
        /// False for a level that has an intention, such as an assessment: no cards there.
        bool allowsCards = true;
    };

    static void Describe(Description<CardHolderPanel>& d);

    /// Returns whether the card was used. A card that cannot be used now, or one of a kind already acting, shakes.
    bool UseCard(Ref<CardIconHolder> holder);
    /// The dealt cards that could be played now, in deal order.
    std::vector<Ref<CardIconHolder>> GetUsableCards() const;
    const std::vector<Ref<CardIconHolder>>& Cards() const { return cards; }
    const std::vector<int32_t>& UsedCards() const { return usedCards; }

    std::vector<int32_t>& BlacklistedCardIDs() { return blacklistedCardIDs; }
    /// When it has any, only these are dealt, whatever the blacklist says.
    std::vector<int32_t>& WhitelistedCardIDs() { return whitelistedCardIDs; }

    /// Set before the panel is first switched on.
    PanelOrientation orientation = PanelOrientation::HORIZONTAL;
    Level level;
    /// The most cards dealt.
    int usableCardsCount = 4;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Deal();
    void ApplyOrientation();
    std::vector<Ref<Card>> DrawCards();
    void AddHolder(Ref<Card> card);
    bool InEffect(const Ref<Card>& card) const;
    void Refuse(Ref<CardIconHolder> holder);
    Routine RefusalRoutine(Ref<CardIconHolder> holder);
    void CardUsingEnded(Ref<Card> card);
    void AnimatePanel(float delay, bool hide);

    std::vector<Ref<CardIconHolder>> cards;
    std::vector<int32_t> usedCards;
    Ref<GameModule> gameModule;
    Ref<SceneObject> cardIconHolderPrefab;
    AudioClipPtr cardUseAudio;
    std::vector<int32_t> blacklistedCardIDs;
    std::vector<int32_t> whitelistedCardIDs;
    /// The behaviour classes of the cards whose effect runs.
    std::vector<std::string> cardsInProgress;
    RoutineHandle iconAnim;
    int iconTween = -1;
    int moveTween = -1;
    bool dealt = false;
};

}
