// The display side of ShopContents: the tiles of the grid.
#include "core/run/Game.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/ColorsMap.h"
#include "economy/shop/ShopCard.h"
#include "economy/shop/ShopContents.h"
#include "economy/shop/ShopScreenAvatar.h"
#include "engine/base/Log.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/SceneObject.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/RobotClicks.h"

#include <algorithm>

namespace WendraGame {

namespace {

/// The grid fills column by column, two tiles to a column.
constexpr int TILES_PER_COLUMN = 2;
/// Fewer tiles than this all stay attached.
constexpr int MIN_TILES_TO_DETACH = 9;

// Without a player the count is 0, so a tile with a positive price then counts as too expensive.
int CoinCount() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress()->CoinCount() : 0;
}

}

void ShopContents::OnCreate() {
    // The parent's rectangle is the window the grid scrolls behind. Its width is read just once,
    // here, and stays 0 without such a parent; ScrollPanelMoved derives the last visible column
    // from it.
    itemsrect = GetComponent<RectTransform>();
    if (const Ref<SceneObject> parent = sceneObject->Parent())
        if (const Ref<RectTransform> viewport = parent->GetComponent<RectTransform>())
            viewPortRectWidth = viewport->Width();
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer())
        player->progress()->CoinCountChangeListener.Add(this, &ShopContents::CoinCountChanged);
}

void ShopContents::OnDestroy() {
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer())
        player->progress()->CoinCountChangeListener.Remove(this, &ShopContents::CoinCountChanged);
}

void ShopContents::Reload() {
    // The offer is settled before the routine starts; only the tiles are spread over frames. The
    // persistent object carries the routine, which can therefore wait for a grid that is still
    // inactive.
    std::vector<CardInfo> offer = GetInventoryCards();
    Game::PersistentObject()->GetComponent<Component>()->StartRoutine(
        GenerateInventoryCardObjects(Ref<ShopContents>(this), std::move(offer)));
}

Routine ShopContents::GenerateInventoryCardObjects(Ref<ShopContents> grid, std::vector<CardInfo> offer) {
    // Keeps ScrollPanelMoved from detaching tiles until the layouts have placed them and are
    // switched off.
    grid->allCardsLoaded = false;
    if (grid->loadingAnim) grid->loadingAnim->SetActive(true);
    co_await NextFrame();
    if (!grid) co_return;
    // CreateTiles may shorten `offer`, which is why the loop below can use one index for both
    // `offer` and `currentCards`.
    grid->CreateTiles(offer);
    co_await NextFrame();
    if (!grid) co_return;
    if (grid->avatarSync) grid->avatarSync->Init();

    for (size_t i = 0; i < offer.size(); i++) {
        if (!grid) co_return;
        const CardInfo card = offer[i];
        const Ref<ShopCard> tile = grid->currentCards[i];
        if (card.isColorUnlock()) {
            grid->SetCard(card, ColorsMap::Instance().CreateCardInstance(card), tile);
            co_await NextFrame();
        } else {
            // Tiles are filled one after another, since each load is awaited before the next
            // begins. The callback holds its own copies and tests the grid again, because the grid
            // may be destroyed while the card loads.
            const auto loading = CardsMap::Instance().GetCardAsync(card, [grid, card, tile](Ref<Card> cardObject) {
                if (grid) grid->SetCard(card, cardObject, tile);
            });
            co_await loading;
        }
    }
    if (!grid) co_return;
    // Listeners run while AllCardsLoaded() is still false; that turns true only after the layouts
    // are off.
    grid->ShopCardsChangedListeners.Raise(grid->currentCards);
    if (grid->loadingAnim) grid->loadingAnim->SetActive(false);
    // A destroyed grid ends the wait too, so the routine cannot hang on it or reach into it.
    co_await Until([grid] { return !grid || grid->sceneObject->ActiveInHierarchy(); });
    co_await NextFrame();
    if (!grid) co_return;
    // From here the tiles keep the positions they have. With the layouts still on, detaching a
    // column would let the remaining tiles close the gap.
    grid->SetLayoutsEnabled(false);
    co_await NextFrame();
    if (!grid) co_return;
    // Has to be set before the call below, which returns at once while it is false.
    grid->allCardsLoaded = true;
    grid->ScrollPanelMoved();
}

void ShopContents::CreateTiles(std::vector<CardInfo>& offer) {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    const std::vector<int32_t> owned =
        player ? PlayerInventory::Of(*player->progress())->GetCardPrefabIDsList(true) : std::vector<int32_t>{};
    currentCards.clear();
    for (const Ref<SceneObject>& child : sceneObject->Children())
        Destroy(child);
    // Drops permanent cards the player already owns, from the caller's list as well, so that offer
    // and tiles stay the same length. Other cards stay on offer even when owned.
    std::erase_if(offer, [&](const CardInfo& card) {
        return card.IsPermanent() && std::ranges::find(owned, card.prefabID) != owned.end();
    });
    SetLayoutsEnabled(true);
    for (size_t i = 0; i < offer.size(); i++) {
        const Ref<ShopCard> tile = Clone(m_cardPrefab, sceneObject);
        tile->sceneObject->SetActive(true);
        tile->transform->SetLocalScale(Vec3(1));
        // Matches the tile's real state, attached to the grid; ScrollPanelMoved moves a tile only
        // when this flag differs from what it computes.
        tile->visibleNow = true;
        currentCards.push_back(tile);
    }
}

// Fills one tile that CreateTiles has made. An exception is logged and goes no further, so one bad
// card does not stop the tiles after it.
void ShopContents::SetCard(const CardInfo& card, Ref<Card> cardObject, Ref<ShopCard> tile) {
    try {
        tile->transform->SetLocalScale(Vec3(1));
        tile->SetCard(cardObject);
        tile->sceneObject->name = card.name;
        tile->SetPrice(card.price);
        tile->SetColorable(HasAny(card.features, CardFeature::Colorable));
        tile->SetSoldOut(false);
        // Holding exactly the price is enough: 50 coins against a price of 50 is not too
        // expensive, 49 is.
        tile->SetTooExpensive(CoinCount() < card.price);
        tile->SetLocked(card.locked);
        tile->SetIsNewItem(std::ranges::find(newlyAddedCardIDs, card.prefabID) != newlyAddedCardIDs.end());
        // The tiles share a total of 1: with 20 tiles each gets 0.05. CreateTiles has filled
        // `currentCards` by now, so the divisor is not zero.
        RobotClicks::SetProbability(tile->sceneObject, 1.0f / static_cast<float>(currentCards.size()));
        tile->RemoveUnusedChildren(tile->sceneObject);
        AddClickListener(tile);
    } catch (const std::exception& exception) {
        Log::Exception(exception, "filling a shop tile");
    }
}

void ShopContents::AddClickListener(Ref<ShopCard> tile) {
    const Ref<Button> button = tile->GetButton();
    if (!button) return;
    // Clearing first means a tile that is filled again still raises the event once per click.
    button->onClick.Clear();
    button->onClick.Add([this, grid = Ref<ShopContents>(this), tile] {
        // Tested before the event is touched, as that is reached through the plain `this`, which
        // is valid only while the grid lives.
        if (!grid || !tile) return;
        tile->SetIsNewItem(false);
        ShopCardClickedListeners.Raise(tile);
    });
}

void ShopContents::ColorizePriceTags() {
    const int coins = CoinCount();
    for (const Ref<ShopCard>& tile : currentCards)
        if (tile) tile->SetTooExpensive(coins < tile->Price());
}

void ShopContents::SetLayoutsEnabled(bool enabled) {
    if (const Ref<ContentSizeFitter> fitter = GetComponent<ContentSizeFitter>()) fitter->SetEnabled(enabled);
    if (const Ref<GridLayoutGroup> layout = GetComponent<GridLayoutGroup>()) layout->SetEnabled(enabled);
}

// Attaches the tiles of the columns in view and parks the others under `nonVisibleCardsParent`.
// `x` goes negative as the grid scrolls on.
void ShopContents::ScrollPanelMoved() {
    if (std::ssize(currentCards) < MIN_TILES_TO_DETACH || !allCardsLoaded || !itemsrect) return;
    const float x = itemsrect->AnchoredPosition().x;
    // Measured on the first call that gets this far and kept from then on.
    if (distanceBetweenColumns <= 0) {
        const Ref<GridLayoutGroup> layout = GetComponent<GridLayoutGroup>();
        if (!layout) return;
        distanceBetweenColumns = layout->cellSize.x + layout->spacing.x;
    }
    // With columns 200 apart, a viewport 800 wide and x = -500, `first` is 2 * 2 = 4 and `end` is
    // 2 * 6 + 2 = 14. Tiles 4 to 13 stay, which are columns 2 to 6, including those cut by either
    // edge.
    const int first = TILES_PER_COLUMN * Math::TruncateToInt(-x / distanceBetweenColumns);
    const int end =
        TILES_PER_COLUMN * Math::TruncateToInt((viewPortRectWidth - x) / distanceBetweenColumns) + TILES_PER_COLUMN;
    for (int i = 0; i < std::ssize(currentCards); i++) {
        const Ref<ShopCard>& tile = currentCards[i];
        const bool visible = first <= i && i < end;
        if (!tile || visible == tile->visibleNow) continue;
        tile->visibleNow = visible;
        // Keeping the local pose brings a tile back to its old place in the grid, since no layout
        // is running to position it.
        tile->sceneObject->SetParent(visible ? sceneObject : nonVisibleCardsParent, Keep::LocalPose);
    }
}

}
