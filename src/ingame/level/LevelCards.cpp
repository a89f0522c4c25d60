/*
 * Describes the card fields that a scene can set, leaving out cardHolderPanel, which the game
 * fills when it makes the panel.
 */
#include "ingame/level/LevelCards.h"

#include "engine/scene/Description.h"

namespace WendraGame {

void LevelCards::Describe(Description<LevelCards>& d) {
    d.Field("cardHolderPanelPrefab", &LevelCards::cardHolderPanelPrefab);
    d.Field("blacklistedCardIDs", &LevelCards::blacklistedCardIDs);
    d.Field("whitelistedCardIDs", &LevelCards::whitelistedCardIDs);
}

}
