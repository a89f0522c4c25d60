#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class CardHolderPanel;

enum class PanelOrientation { HORIZONTAL, VERTICAL };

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
