/*
 * Decides when a player's statistics must be recomputed, has that done, and turns the player's
 * alerts into rows. A recompute loads the game state, moves to the main thread, runs the processor
 * and reports the progress as changed before the callback hears of success. The alert methods read
 * the player's alerts as they stand and start no run.
 */
#include "player/stats/PlayerStatsProvider.h"

#include "core/text/Language.h"
#include "engine/platform/MainThread.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/records/ProgressOverview.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

PlayerAlertLevel DefaultPlayerStatsProvider::GetPlayerAlertLevel(Player& player, int& detailedAlertLevel) const {
    const auto [key, alert] = player.Alerts()->GetHighestLevelAlert();
    detailedAlertLevel = alert ? alert->GetDetailedAlertLevel() : 0;
    return alert ? alert->AlertLevel : PlayerAlertLevel::NoAlert;
}

int DefaultPlayerStatsProvider::GetPlayerAlertsCount(Player& player) const {
    return player.Alerts()->AlertCount();
}

void DefaultPlayerStatsProvider::UpdatePlayerStatsIfRequired(std::shared_ptr<Player> player,
                                                             BoolDelegate finishedCallback, bool forceUpdate) {
    // Equal versions count as current: with 5 stored and a provider at 5, the callback gets true
    // before this method returns.
    if (!forceUpdate && player->progressOverview()->PlayerStatsVersion() >= CurrentStatsVersion())
        return finishedCallback(true);

    if (!PlayerHandler::loadGameState) return finishedCallback(false);
    PlayerHandler::loadGameState(player, nullptr, [=](bool loaded) {
        // The lambdas hold the shared pointer by value, which keeps the player alive until the
        // posted call has run.
        MainThread::Post([=] { loaded ? StartDataProcessing(*player, finishedCallback) : finishedCallback(false); });
    });
}

void DefaultPlayerStatsProvider::StartDataProcessing(Player& player, const BoolDelegate& finishedCallback) {
    // Statistics from a run that failed half-way are not ready, and are not saved as if they were.
    if (!GameSettings::PlayerDataProcessor()->ProcessPlayerData(player)) return finishedCallback(false);
    player.UpdateProgressOverviewTimes();
    player.ProgressChanged(DataChangeImportance::Normal);
    finishedCallback(true);
}

AlertRows DefaultPlayerStatsProvider::GetStandardAlertRows(Player& player) {
    AlertRows rows;
    for (const auto& [key, alert] : player.Alerts()->GetAlertsAsList()) {
        if (alert->IsCustomAlert()) continue;
        std::string text = alert->GetAlertText(Language::Get(PlayerAlerts::ALERT_LOCALIZATION_PREFIX + key));
        rows.push_back(std::make_shared<AlertRow>(std::move(text), *alert, PlayerAlerts::GetAlertTooltip(key, *alert)));
    }
    return rows;
}

void DefaultPlayerStatsProvider::SortAlertRows(AlertRows& rows) {
    // The tuple is compared field by field in descending order, so at the same level a detailed 3
    // comes before a detailed 2, whatever their times.
    std::ranges::sort(rows, std::greater(), [](const auto& row) {
        return std::tuple(row->alertLevel, row->alertLevelDetailed, row->timestamp);
    });
}

}
