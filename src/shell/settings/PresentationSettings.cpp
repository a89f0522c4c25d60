#include "shell/settings/PresentationSettings.h"

namespace WendraGame {

void CardSettings::BlacklistCardIDs(const std::vector<int32_t>& cardIDs) {
    BlacklistedCardIDs.insert(BlacklistedCardIDs.end(), cardIDs.begin(), cardIDs.end());
}

// PENDING(adventuremap): start with a new base QuestChooser
AdventureMapSettings::AdventureMapSettings() = default;

}
