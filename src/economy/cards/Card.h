#pragma once

#include "core/text/Language.h"
#include "economy/CardInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/scene/Event.h"
#include "shell/PrefabsMap.h"

namespace WendraGame {

class BaseCardBehaviour;
class Image;
struct Sprite;

/// What every card has. What it does is up to the behaviour beside it, and who owns it is in the player's inventory.
class Card : public MappedPrefab {
public:
    static void Describe(Description<Card>& d);

    std::string TranslatedTitle() const;
    std::string TranslatedDescription() const;
    std::shared_ptr<Sprite> GetPictureOrOverride() const;

    Ref<BaseCardBehaviour> CardBehaviour() const;
    CardCategory Category() const;
    CardPermanentType PermanentType() const;
    bool IsPermanent() const { return PermanentType() != CardPermanentType::NOT_PERMANENT; }
    std::string SortingCategory() const;
    CardInfo GetCardInfo() const;

    /// Whether the current player owns it and it would have an effect now.
    bool CanUse() const;
    /// Has the effect, and takes the card from the current player unless it is permanent. Does not ask CanUse.
    bool Use();

    void NotifyUse() { CardUsedListeners.Raise(this); }
    void NotifyUsingStarted() { CardUsingStartedListeners.Raise(this); }
    /// For a behaviour whose effect lasts, when it is over.
    void NotifyUsingEnded() { CardUsingEndedListeners.Raise(this); }

    std::string titleTranslationSheet{Language::DEFAULT_SHEET};
    std::string titleTranslationKey;
    std::string descriptionTranslationSheet{Language::DEFAULT_SHEET};
    std::string descriptionTranslationKey;
    CardFeature features{};
    int32_t price = 0;
    CardPriceCategory priceCategory = CardPriceCategory::NORMAL;
    std::shared_ptr<Sprite> picture;
    /// The path of a picture that an edition or a language may supply in place of `picture`.
    std::string pictureOverride;

    Event<Ref<Card>> CardUsedListeners;
    Event<Ref<Card>> CardUsingStartedListeners;
    Event<Ref<Card>> CardUsingEndedListeners;
};

/// Sounds when the card beside it is used, unless that takes clothes off.
class CardActivationSound : public Component {
public:
    static void Describe(Description<CardActivationSound>& d);

    void PlayActivationSound() const;

private:
    AudioClipPtr activationSound;
    float volume = 1;
};

/// Tints the card's picture wherever it is shown.
class CardIconColor : public Component {
public:
    static void Describe(Description<CardIconColor>& d);

    /// Shows the card's picture in the image, in the card's own tint when it has one. Empty shows nothing.
    static void ShowPicture(Image& image, const Ref<Card>& card);

    Color iconColor;
};

/// A small picture laid over the card's own, such as what a colour is for.
class CardIconDetail : public Component {
public:
    static void Describe(Description<CardIconDetail>& d);

    /// Shows the card's detail on the picture's first child, making a child "CardDetail" over the whole picture when
    /// there is none. A card without a detail changes nothing, or with `forceDetail` hides the child.
    static void ApplyDetailSprite(Image& picture, const Ref<Card>& card, bool forceDetail);

    std::shared_ptr<Sprite> detailSprite;
    /// White leaves the detail as drawn.
    Color detailSpriteColor;
};

}
