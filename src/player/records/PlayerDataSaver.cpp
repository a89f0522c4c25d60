/*
 * Keeps a queue of changed player records and writes them in one pass. CreateInstance hooks the
 * single instance to the application's pause, focus and quit events, which all end in SaveToDisk.
 * Records enter through SubmitChangedData, and those whose write fails go back into the queue.
 */
#include "player/records/PlayerDataSaver.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "player/Player.h"

namespace WendraGame {

WENDRA_COMPONENT(PlayerDataSaverEvents);

namespace {

std::unique_ptr<PlayerDataSaver> instance;

/// Returns whether the saver is done with the record.
bool Save(ChangeablePlayerData& data) {
    // An empty result counts as done: the record leaves the queue and its file stays as it was. An
    // exception counts as not done, so SaveToDisk queues the record again.
    try {
        const Bytes bytes = data.Serialize();
        if (!bytes.empty()) return data.SaveToDisk(bytes);
        Log::Error("Serializing returned nothing {}", data.ClassName());
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error, fmt::format("saving {}", data.ClassName()));
        return false;
    }
}

}

void PlayerDataSaver::CreateInstance() {
    if (instance) return;
    instance = std::make_unique<PlayerDataSaver>();
    if (!Game::PersistentObjectExists()) return;

    const auto events = Game::PersistentObject()->GetOrAddComponent<PlayerDataSaverEvents>();
    events->OnApplicationPauseListener.Add(instance.get(), &PlayerDataSaver::OnApplicationPause);
    events->OnApplicationFocusListener.Add(instance.get(), &PlayerDataSaver::OnApplicationFocus);
    events->OnApplicationQuitListener.Add(instance.get(), &PlayerDataSaver::OnApplicationQuit);
}

void PlayerDataSaver::DestroyInstance() {
    instance.reset();
}

bool PlayerDataSaver::Exists() {
    return instance != nullptr;
}

PlayerDataSaver& PlayerDataSaver::Instance() {
    if (!instance) throw NullReferenceException("No PlayerDataSaver instance!");
    return *instance;
}

void PlayerDataSaver::SubmitChangedData(std::shared_ptr<ChangeablePlayerData> data) {
    // Compares pointers, so two separate objects for the same player can both be queued.
    if (std::ranges::find(changedData, data) != changedData.end()) return;
    const Shared<Player> player = data->GetPlayer();
    if (player && !player->readOnly) changedData.push_back(std::move(data));
}

void PlayerDataSaver::Discard(const ChangeablePlayerData& data) {
    std::erase_if(changedData, [&](const auto& queued) { return queued.get() == &data; });
}

void PlayerDataSaver::DiscardPlayer(int64_t playerID) {
    std::erase_if(changedData, [&](const auto& queued) { return queued->PlayerID() == playerID; });
}

void PlayerDataSaver::SaveToDisk() {
    SavingStarted.Raise(static_cast<int>(changedData.size()));
    // The queue is emptied before the loop, so a record submitted during a write lands in the new
    // queue and does not disturb the iteration. The search below keeps a failed record from being
    // queued twice if it was resubmitted meanwhile.
    for (auto& data : std::exchange(changedData, {})) {
        if (!Save(*data) && std::ranges::find(changedData, data) == changedData.end())
            changedData.push_back(std::move(data));
    }
}

void PlayerDataSaver::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) SaveToDisk();
}

void PlayerDataSaver::OnApplicationFocus(bool focusStatus) {
    if (!focusStatus) SaveToDisk();
}

void PlayerDataSaver::OnApplicationQuit() {
    SaveToDisk();
}

}
