#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Shared.h"
#include "engine/scene/Event.h"
#include "player/ProgressID.h"

namespace WendraGame {

class Player;

/// A record of a player that reports its own changes, to its owner and to the PlayerDataSaver. Only a record that a
/// shared_ptr owns can be queued for saving.
class ChangeablePlayerData : public Object, public std::enable_shared_from_this<ChangeablePlayerData> {
public:
    /// Subscribe with AddUnique.
    Event<DataChangeImportance> ProgressChangeEvent;

    virtual int64_t PlayerID() const = 0;
    virtual void SetPlayerID(int64_t playerID) = 0;

    /// The owner, if the current user can see that player.
    Shared<Player> GetPlayer() const;

    virtual Bytes Serialize() = 0;
    /// Writes what Serialize gave to the record's file. A failure is reported here and gives false.
    virtual bool SaveToDisk(ByteSpan data) = 0;
    bool SaveToDisk() { return SaveToDisk(Serialize()); }

    /// For the log.
    virtual const char* ClassName() const = 0;

protected:
    virtual void Changed(DataChangeImportance importance);
    /// Has the record saved with the next pass without telling the listeners.
    void QueueForSaving();
};

}
