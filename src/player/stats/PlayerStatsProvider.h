#pragma once

#include "engine/scene/Object.h"
#include "player/stats/PlayerDataProcessor.h"
#include "player/stats/StatRows.h"

namespace WendraGame {

/// The edition's source of everything that the player manager says about a player's learning.
class IPlayerStatsProvider {
public:
    virtual ~IPlayerStatsProvider() = default;

    virtual bool SupportsAlerts() const = 0;
    /// Of the player's most severe alert.
    virtual PlayerAlertLevel GetPlayerAlertLevel(Player& player, int& detailedAlertLevel) const = 0;
    virtual int GetPlayerAlertsCount(Player& player) const = 0;

    virtual bool SupportsPlayerMainProgress() const = 0;
    virtual float GetPlayerMainProgress(Player& player) const = 0;
    /// Empty when there is none.
    virtual std::string GetPlayerMainProgressText(Player& player) const = 0;

    virtual StatRows GetBasicStatRows(Player& player) = 0;
    virtual AlertRows GetAlertRows(Player& player) = 0;

    /// Recomputes the statistics when forced, or when an older provider or none made them. The callback learns
    /// whether they are ready.
    virtual void UpdatePlayerStatsIfRequired(std::shared_ptr<Player> player, BoolDelegate finishedCallback,
                                             bool forceUpdate = false) = 0;

    bool showCorrectPercentageSorting = false;
};

/// What the providers share. A provider is also a listener of the processor, which is how it computes its numbers.
class DefaultPlayerStatsProvider : public IPlayerStatsProvider, public IProcessPlayerData {
public:
    /// Stored with the statistics; raise it to have every player's recomputed.
    virtual int CurrentStatsVersion() const { return 0; }

    bool SupportsAlerts() const override { return true; }
    PlayerAlertLevel GetPlayerAlertLevel(Player& player, int& detailedAlertLevel) const override;
    int GetPlayerAlertsCount(Player& player) const override;
    bool SupportsPlayerMainProgress() const override { return false; }
    float GetPlayerMainProgress(Player&) const override { return 0; }
    std::string GetPlayerMainProgressText(Player&) const override { return {}; }
    void UpdatePlayerStatsIfRequired(std::shared_ptr<Player> player, BoolDelegate finishedCallback,
                                     bool forceUpdate = false) override;

    void OnPlayerDataProcessBegin(Player&) override {}
    bool OnPlayerDataProcessTrial(Player&, const ProtoMiniLogTrial&, const ProtoMiniLog&) override { return true; }
    bool OnPlayerDataProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    bool OnPlayerDataEndProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    void OnPlayerDataProcessEnd(Player&) override {}

    /// The most severe first, and the newest among equals.
    static void SortAlertRows(AlertRows& rows);

protected:
    /// A row of text for each alert that is not a custom one, unsorted.
    static AlertRows GetStandardAlertRows(Player& player);

private:
    static void StartDataProcessing(Player& player, const BoolDelegate& finishedCallback);
};

}
