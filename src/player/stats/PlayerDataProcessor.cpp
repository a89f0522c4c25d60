/*
 * Runs a player's mini-logs past the registered listeners, in one walk for those that want the
 * newest first and a second for the rest. ProcessPlayerData drives both through
 * ProcessDataForListeners, which puts the begin and end hooks around WalkLogs. What the backward
 * listeners leave in the player is therefore there when the forward ones begin.
 */
#include "player/stats/PlayerDataProcessor.h"

#include "core/run/ErrorLog.h"
#include "engine/base/Log.h"
#include "engine/scene/Guarded.h"
#include "player/Player.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/logs/MiniLogs.h"

namespace WendraGame {

namespace {

using Listeners = std::vector<std::shared_ptr<IProcessPlayerData>>;

/// Calls the hook on each listener, in order, and drops those that have had enough of it.
template <class Hook, class... Args>
void Offer(Listeners& interested, Hook hook, Args&... args) {
    // Erasing invalidates the iterator in hand, so the loop goes on from the one that erase
    // returns and steps forward itself only when the listener stays.
    for (auto listener = interested.begin(); listener != interested.end();)
        listener = ((**listener).*hook)(args...) ? std::next(listener) : interested.erase(listener);
}

// Turns a step of the walk into an element: with 3 elements, step 0 gives index 2 backwards and
// index 0 forwards. The step must be below the size, or the unsigned subtraction wraps round.
template <class List>
const auto& At(const List& list, size_t step, bool backwards) {
    return list[backwards ? list.size() - 1 - step : step];
}

void WalkLogs(Player& player, const MiniLogList& logs, const Listeners& listeners, bool backwards) {
    // Each hook has its own copy of the list, so a listener that answers false to log starts still
    // receives trials.
    Listeners wantLogStarts = listeners;
    Listeners wantTrials = listeners;
    Listeners wantLogEnds = listeners;
    for (size_t i = 0; i < logs.size(); ++i) {
        const ProtoMiniLog& log = *At(logs, i, backwards);
        Offer(wantLogStarts, &IProcessPlayerData::OnPlayerDataProcessLog, player, log);
        // Tested after the log start is offered, so a walk that ends here gives this log neither
        // trials nor an end hook.
        if (wantTrials.empty() && wantLogStarts.empty()) return;

        for (size_t j = 0; j < log.trials.size() && !wantTrials.empty(); ++j)
            Offer(wantTrials, &IProcessPlayerData::OnPlayerDataProcessTrial, player, At(log.trials, j, backwards), log);
        Offer(wantLogEnds, &IProcessPlayerData::OnPlayerDataEndProcessLog, player, log);
    }
}

void ProcessDataForListeners(Player& player, const Listeners& listeners, bool backwards) {
    if (listeners.empty()) return;
    // Held, since a listener that loads the player's analysis data replaces the store.
    const Shared<MiniLogs> store = player.MiniLogs();
    const MiniLogList& logs = store->miniLogs();
    ErrorLog::LogWithoutConsole(
        fmt::format("Started processing player data for {}, {} logs..", player.playerID(), logs.size()));

    for (const auto& listener : listeners)
        listener->OnPlayerDataProcessBegin(player);
    WalkLogs(player, logs, listeners, backwards);
    for (const auto& listener : listeners)
        listener->OnPlayerDataProcessEnd(player);
}

}

void PlayerDataProcessor::AddListener(std::shared_ptr<IProcessPlayerData> listener, bool backwards) {
    // Both lists are searched, so one listener object cannot be registered for both directions.
    if (std::ranges::count(listenersBackWards, listener) + std::ranges::count(listenersForwards, listener) > 0) {
        const IProcessPlayerData& existing = *listener;
        return Log::Warning("Trying to add already existing data processing listener: {}",
                            ShortTypeName(typeid(existing)));
    }
    (backwards ? listenersBackWards : listenersForwards).push_back(std::move(listener));
}

void PlayerDataProcessor::RemoveListener(const std::shared_ptr<IProcessPlayerData>& listener) {
    std::erase(listenersBackWards, listener);
    std::erase(listenersForwards, listener);
}

bool PlayerDataProcessor::ProcessPlayerData(Player& player) {
    try {
        // Loading the overview replaces the alerts, so it must not happen after a listener has set one.
        player.progressOverview();
        ProcessDataForListeners(player, listenersBackWards, true);
        ProcessDataForListeners(player, listenersForwards, false);
        // An exception in either walk skips this, so the alerts of a half-finished run are not
        // written to the overview.
        player.Alerts()->SerializeTo(*player.progressOverview());
        return true;
    } catch (const std::exception& error) {
        Log::Warning("Failed to run player data processors!");
        Log::Exception(error);
        return false;
    }
}

}
