// Which cards the adventure map keeps out, and the card it opens its shop with.
#pragma once

#include <array>
#include <cstdint>

namespace WendraGame {

/// The cards of the adventure map. The chests, the inventory and the avatar buttons ask this while the map is
/// played; the map stands above them, so its rule lives here, where they can read it.
struct AdventureMapCards {
    /// The instant-level card that opens the shop on the adventure map.
    static constexpr int32_t SHOP_CARD_ID = 371354957;
    /// Neither offered nor used on the adventure map.
    static constexpr std::array<int32_t, 6> BLACKLISTED_CARD_IDS{1993067076, -1482748469, -818617209,
                                                                 -448323733, 963091700,   900802926};

    /// The edition's level selector is the adventure map, or the current player has switched it on. Needs no map.
    static bool IsPlayingAdventureMap();
    static bool IsCardBlacklisted(int32_t cardID);
    /// Blacklisted, and the adventure map is being played.
    static bool IsKeptOffTheMap(int32_t cardID) { return IsCardBlacklisted(cardID) && IsPlayingAdventureMap(); }
};

}
