/*
 * Holds the effects that Card::Use runs for coin and colour cards. Each Use here returns true,
 * which lets Card::Use go on to take a card that is not permanent. Coins go to the current
 * player's progress and colours to the avatar colours, so a current player must exist.
 */
#include "economy/cards/CardBehaviours.h"

#include "avatar/AvatarColors.h"
#include "economy/cards/Card.h"
#include "economy/effects/ColorUnlockEffect.h"
#include "economy/shop/ShopContents.h"
#include "engine/base/Random.h"
#include "engine/scene/Description.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_COMPONENT(CoinsCard);
WENDRA_COMPONENT(HairColorUnlock);
WENDRA_COMPONENT(ClothesColorUnlock);

Ref<Card> BaseCardBehaviour::GetCard() const {
    return GetComponent<Card>();
}

void CoinsCard::Describe(Description<CoinsCard>& d) {
    d.Field("distributionCurve", &CoinsCard::distributionCurve);
    d.Field("minCoins", &CoinsCard::minCoins);
    d.Field("maxCoins", &CoinsCard::maxCoins);
}

bool CoinsCard::Use() {
    const float share = distributionCurve.Evaluate(Random::Value());
    // Maps the share onto the range and drops the fraction: with 10 to 20 coins, a share of 0.55
    // gives 15.5 and so 15. The maximum takes a share of 1.
    const int coins = Math::TruncateToInt(share * (maxCoins - minCoins) + minCoins);
    // The drawn amount is converted like a price of the LOW class, and the player gets the
    // converted amount.
    const int32_t given = ShopContents::ConvertCardPrice(coins, {}, CardPriceCategory::LOW, false);
    PlayerHandler::CurrentPlayer()->progress()->ChangeCoinCount(given);
    return true;
}

void BaseColorUnlockBehaviour::Describe(Description<BaseColorUnlockBehaviour>& d) {
    d.Field("unlockEffectPrefab", &BaseColorUnlockBehaviour::unlockEffectPrefab);
}

// The effect is only for show: without a prefab the use still succeeds, and without a
// CardIconColor on the card the effect keeps its own colour.
bool BaseColorUnlockBehaviour::Use() {
    if (!unlockEffectPrefab) return true;
    const Ref<SceneObject> effect = Clone(unlockEffectPrefab);
    effect->SetActive(true);
    const Ref<CardIconColor> tint = GetComponent<CardIconColor>();
    if (const Ref<ColorUnlockEffect> pop = effect->GetComponentInChildren<ColorUnlockEffect>(); pop && tint)
        pop->SetColor(tint->iconColor);
    return true;
}

bool HairColorUnlock::Use() {
    BaseColorUnlockBehaviour::Use();
    // The colour is unlocked under the card's prefab ID, so the Card must sit beside this
    // behaviour.
    PlayerHandler::CurrentPlayer()->avatarColors()->UnlockHairColor(GetCard()->prefabID);
    return true;
}

bool ClothesColorUnlock::Use() {
    BaseColorUnlockBehaviour::Use();
    PlayerHandler::CurrentPlayer()->avatarColors()->UnlockClothesColor(GetCard()->prefabID);
    return true;
}

}
