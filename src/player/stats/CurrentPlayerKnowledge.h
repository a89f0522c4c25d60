#pragma once

#include "player/stats/PlayerDataProcessor.h"
#include "player/stats/PlayerKnowledge.h"

#include <set>

namespace WendraGame {

/// Gathers the latest answers to each letter, in both cases, and leaves them on the player for the letter adaptation.
/// A backward listener.
class CurrentPlayerKnowledge : public IProcessPlayerData {
public:
    explicit CurrentPlayerKnowledge(std::vector<std::string> letters) : letters(std::move(letters)) {}

    void OnPlayerDataProcessBegin(Player& player) override;
    bool OnPlayerDataProcessTrial(Player& player, const ProtoMiniLogTrial& trial, const ProtoMiniLog& log) override;
    bool OnPlayerDataProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    bool OnPlayerDataEndProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    void OnPlayerDataProcessEnd(Player& player) override;

private:
    std::vector<std::string> letters;
    stats::PlayerKnowledge knowledge;
    /// The letters whose window is not full yet.
    std::set<std::string> gathering;
};

}
