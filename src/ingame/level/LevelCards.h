#pragma once

#include "economy/cards/CardHolderPanel.h"

namespace WendraGame {

/// The card that gives more time, which only a level against the clock deals.
constexpr int32_t TIME_CARD_ID = -1673905632;

/// Which of the player's cards may be used in a game, and the panel that offers them.
struct LevelCards {
    static void Describe(Description<LevelCards>& d);

    /// "CardHolderPanel" unless the scene names another.
    Ref<SceneObject> cardHolderPanelPrefab;
    Ref<CardHolderPanel> cardHolderPanel;
    std::vector<int> blacklistedCardIDs;
    /// When there are any, only these.
    std::vector<int> whitelistedCardIDs;
};

}
