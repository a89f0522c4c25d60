#pragma once

#include "economy/CardInfo.h"
#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Card;

/// What a card does, where it is used and whether it stays afterwards. It sits beside the Card, which calls it.
class BaseCardBehaviour : public Component {
public:
    /// Returns whether the card was used.
    virtual bool Use() = 0;
    virtual bool CanUse() { return true; }
    virtual CardCategory GetCategory() const = 0;
    virtual CardPermanentType GetPermanentType() const { return CardPermanentType::NOT_PERMANENT; }

    Ref<Card> GetCard() const;
    std::string GetSortingCategory() const { return ClassName(); }
};

class UseOnAcquireCardBehaviour : public BaseCardBehaviour {
public:
    CardCategory GetCategory() const override { return CardCategory::USE_ON_ACQUIRE; }
};

class InventoryCardBehaviour : public BaseCardBehaviour {
public:
    CardCategory GetCategory() const override { return CardCategory::INVENTORY; }
};

/// A bag with a random number of coins in it.
class CoinsCard : public InventoryCardBehaviour {
public:
    static void Describe(Description<CoinsCard>& d);

    bool Use() override;

private:
    /// From a random number to the share of the way from `minCoins` to `maxCoins`.
    AnimationCurve distributionCurve;
    int minCoins = 5;
    int maxCoins = 100;
};

/// Makes the card's colour one that the current player may choose.
class BaseColorUnlockBehaviour : public UseOnAcquireCardBehaviour {
public:
    static void Describe(Description<BaseColorUnlockBehaviour>& d);

    bool Use() override;
    CardPermanentType GetPermanentType() const override { return CardPermanentType::PERMANENT_HIDDEN; }

private:
    Ref<SceneObject> unlockEffectPrefab;
};

class HairColorUnlock : public BaseColorUnlockBehaviour {
public:
    bool Use() override;
};

class ClothesColorUnlock : public BaseColorUnlockBehaviour {
public:
    bool Use() override;
};

}
