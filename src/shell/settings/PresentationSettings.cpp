#include "shell/settings/PresentationSettings.h"

#include "shell/settings/QuestChooser.h"

namespace WendraGame {

void CardSettings::BlacklistCardIDs(const std::vector<int32_t>& cardIDs) {
    BlacklistedCardIDs.insert(BlacklistedCardIDs.end(), cardIDs.begin(), cardIDs.end());
}

// Before the map's chooser kinds are registered (while the statics are made) this is none, which the quests take
// for the base chooser too.
AdventureMapSettings::AdventureMapSettings() : questChooser(QuestChooser::Make("base")) {}

}
