/*
 * Reports a record's changes to its listeners and queues it with the PlayerDataSaver; a missing
 * listener or saver is logged and does not stop the caller.
 */
#include "player/records/ChangeablePlayerData.h"

#include "engine/base/Log.h"
#include "player/Adults.h"
#include "player/User.h"
#include "player/records/PlayerDataSaver.h"

namespace WendraGame {

Shared<Player> ChangeablePlayerData::GetPlayer() const {
    return Adults::Instance().CurrentUser()->GetPlayer(PlayerID());
}

void ChangeablePlayerData::Changed(DataChangeImportance importance) {
    if (ProgressChangeEvent.HasListeners())
        ProgressChangeEvent.Raise(importance);
    else
        Log::Warning("No listeners for data change event - should be at least Player");
    QueueForSaving();
}

void ChangeablePlayerData::QueueForSaving() {
    if (!PlayerDataSaver::Exists())
        Log::Warning("No PlayerDataSaver instance!");
    else if (auto self = weak_from_this().lock())
        PlayerDataSaver::Instance().SubmitChangedData(std::move(self));
}

}
