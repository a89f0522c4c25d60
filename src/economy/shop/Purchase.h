#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Object.h"

namespace WendraGame {

class Card;

/// What became of an attempt to buy.
WENDRA_ENUM(PurchaseResult, int, Bought, NoPlayer, TooExpensive, AlreadyOwned);

/// Takes `price` coins from the current player and puts the card into their inventory, which is stored at once; a
/// card that is used on acquiring is used. Refuses, changing nothing, when the coins do not reach the price or the
/// card is permanent and already owned, so that no state of a button can make coins negative or sell a card twice.
/// The one way to buy: the shop and the sticker shop come here.
PurchaseResult BuyCard(Ref<Card> card, int32_t price);

}
