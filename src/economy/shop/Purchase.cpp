/*
 * Sells one card to the current player, making each check before the first change so that a
 * refusal has nothing to undo.
 */
#include "economy/shop/Purchase.h"

#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

PurchaseResult BuyCard(Ref<Card> card, int32_t price) {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player || !card) return PurchaseResult::NoPlayer;
    PlayerProgress& progress = *player->progress();
    // Coins equal to the price are enough. A negative price must stop here, since subtracting it
    // would add coins.
    if (progress.CoinCount() < price || price < 0) return PurchaseResult::TooExpensive;
    const auto inventory = PlayerInventory::Of(progress);
    if (card->IsPermanent() && inventory->HasCard(card->prefabID)) return PurchaseResult::AlreadyOwned;
    progress.ChangeCoinCount(-price);
    inventory->AddCard(card, false);
    progress.SetSetting(ProgressID::playerInventory, inventory);
    return PurchaseResult::Bought;
}

}
