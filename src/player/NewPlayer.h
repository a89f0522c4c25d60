#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace WendraGame {
class Player;
}

/// The player whom the creation forms are making, which the group dialogs and the level selectors also read.
namespace WendraGame::NewPlayer {

/// From the name form's end until the registration.
inline std::shared_ptr<Player> player;
/// The form only asks an existing player's content language.
inline bool adjustContentLanguage = false;
/// The groups that the new player joins.
inline std::vector<int64_t> selectedGroups;
/// Whether the group dialog first offers the current group to the new player.
inline bool selectCurrentGroup = false;

}
