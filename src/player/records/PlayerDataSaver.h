#pragma once

#include "engine/scene/Component.h"
#include "player/records/ChangeablePlayerData.h"

namespace WendraGame {

/// Collects changed player records and writes them in one pass at the moments when losing them would hurt: before a
/// scene change, when the player leaves, and when the application is put away or quits.
class PlayerDataSaver : public Object {
public:
    /// A second call does nothing.
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();
    static PlayerDataSaver& Instance();

    /// Passes the number of records that are about to be written.
    Event<int> SavingStarted;

    /// Ignores the records of a read-only player and of one whom the current user cannot see.
    void SubmitChangedData(std::shared_ptr<ChangeablePlayerData> data);
    /// The player's record of that class if it is waiting to be written, and so is newer than its file.
    template <class Record>
    std::shared_ptr<Record> FindQueued(int64_t playerID) const {
        for (const auto& data : changedData) {
            auto record = std::dynamic_pointer_cast<Record>(data);
            if (record && record->PlayerID() == playerID) return record;
        }
        return nullptr;
    }
    /// For a record that has been superseded, and must not overwrite what took its place.
    void Discard(const ChangeablePlayerData& data);
    void DiscardPlayer(int64_t playerID);

    /// A record that could not be written stays queued for the next pass.
    void SaveToDisk();

    void OnApplicationPause(bool pauseStatus);
    void OnApplicationFocus(bool focusStatus);
    void OnApplicationQuit();

private:
    std::vector<std::shared_ptr<ChangeablePlayerData>> changedData;
};

/// Relays the application's notifications from the persistent object to the saver.
class PlayerDataSaverEvents : public Component {
public:
    Event<bool> OnApplicationPauseListener;
    Event<bool> OnApplicationFocusListener;
    Event<> OnApplicationQuitListener;

protected:
    void OnSuspend(bool suspended) override { OnApplicationPauseListener.Raise(suspended); }
    void OnFocus(bool focused) override { OnApplicationFocusListener.Raise(focused); }
    void OnQuit() override { OnApplicationQuitListener.Raise(); }
};

}
