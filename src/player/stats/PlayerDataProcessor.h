#pragma once

#include <memory>
#include <vector>

namespace WendraGame {

class Player;
struct ProtoMiniLog;
struct ProtoMiniLogTrial;

/// Something that is computed from a player's mini-logs. A hook that answers false is not called again in that run.
class IProcessPlayerData {
public:
    virtual ~IProcessPlayerData() = default;

    /// A run starts: forget the last one.
    virtual void OnPlayerDataProcessBegin(Player& player) = 0;
    virtual bool OnPlayerDataProcessTrial(Player& player, const ProtoMiniLogTrial& trial, const ProtoMiniLog& log) = 0;
    /// Before the log's trials.
    virtual bool OnPlayerDataProcessLog(Player& player, const ProtoMiniLog& log) = 0;
    /// After them. The walk ends once nobody wants trials or log starts, whatever is answered here.
    virtual bool OnPlayerDataEndProcessLog(Player& player, const ProtoMiniLog& log) = 0;
    /// Always comes, even without any logs: store the results.
    virtual void OnPlayerDataProcessEnd(Player& player) = 0;
};

/// Walks a player's mini-logs for the edition's statistics, alert rules and graphs, only as far as they want.
class PlayerDataProcessor {
public:
    /// A backward listener gets the newest trial first. Listeners are called in the order they were added.
    void AddListener(std::shared_ptr<IProcessPlayerData> listener, bool backwards);
    void RemoveListener(const std::shared_ptr<IProcessPlayerData>& listener);

    /// Runs the backward listeners, then the forward ones, then stores the player's alerts in the overview. A failure
    /// is logged and ends the run, and gives false.
    bool ProcessPlayerData(Player& player);

private:
    std::vector<std::shared_ptr<IProcessPlayerData>> listenersBackWards;
    std::vector<std::shared_ptr<IProcessPlayerData>> listenersForwards;
};

}
