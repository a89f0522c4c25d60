#pragma once

#include "avatar/pets/PlayerPets.h"
#include "economy/cards/CardBehaviours.h"

namespace WendraGame {

class Player;

/// The card of a pet: using it makes the pet the player's current one, or, when it is already, leaves them without.
class PetCardBehaviour : public BaseCardBehaviour {
public:
    static void Describe(Description<PetCardBehaviour>& d);

    bool Use() override;
    bool CanUse() override;
    CardCategory GetCategory() const override { return CardCategory::PETS; }
    CardPermanentType GetPermanentType() const override { return CardPermanentType::PERMANENT; }

    PetAssetField petAsset;
};

/// Whether the player may still be given a pet they do not own yet; `owned` counts their pet cards. A map's gift box
/// asks this before it gives one.
bool CanGivePets(const Player* player, int& owned);

}
