/*
 * Decides whether the adventure map is being played and which cards it bars.
 */
#include "economy/AdventureMapCards.h"

#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"

#include <algorithm>

namespace WendraGame {

bool AdventureMapCards::IsPlayingAdventureMap() {
    if (GameSettings::levelSelection && GameSettings::levelSelection->levelSelector == LevelSelectorType::ADVENTURE_MAP)
        return true;
    // Reached when the edition does not settle it. Without a current player or progress the answer
    // is false, as it is when the setting was not stored.
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player && player->progress() &&
           player->progress()->GetSetting<bool>(ProgressID::adventureMapEnabledSetting, false);
}

bool AdventureMapCards::IsCardBlacklisted(int32_t cardID) {
    return std::ranges::find(BLACKLISTED_CARD_IDS, cardID) != BLACKLISTED_CARD_IDS.end();
}

}
