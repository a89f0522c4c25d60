#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/Component.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

namespace WendraGame {

class Label;
class Player;

/// For researchers: brings every study player's profile and game state to this device, runs the edition's statistics
/// over every player stored here, and writes one histogram of each statistic. It does one step a frame, and waits for
/// the game server between requests.
class AnalyseMinilogs : public Component {
public:
    static void Describe(Description<AnalyseMinilogs>& d);

    /// Profiles are asked for in batches of this many players.
    static constexpr size_t PROFILE_BATCH = 41;
    /// A profile fetched more recently than this is taken as it is.
    static constexpr double PROFILE_FRESH_DAYS = 2;
    /// Players with no more level time than this, in milliseconds, are left out of the statistics.
    static constexpr int64_t LEAST_LEVEL_TIME = 1200;

    /// By statistic, each player's value from 0 to 1.
    using Statistics = OrderedMap<std::string, OrderedMap<int64_t, float>>;
    static inline Statistics stats;

    /// Fetches the study's player identifiers, then their profiles and game states.
    void Analyse();
    /// Analyses every player stored on this device and writes the histograms.
    void RunLogs();

    /// One file per statistic, "<name>.txt" in the folder: 101 lines "n,count" for the values 0 to 1 in hundredths.
    static void WriteHistograms(const Statistics& statistics, const std::filesystem::path& folder);
    /// Where the histograms go: the edition's data folder.
    static std::filesystem::path HistogramFolder();

    std::deque<int64_t> PlayerIDsToUpdate;
    std::vector<std::shared_ptr<Player>> players;
    std::deque<std::shared_ptr<Player>> playersToUpdate;
    std::optional<std::vector<int64_t>> playerIDsToAnalyse;
    Ref<Label> label;
    Ref<Label> label2;

private:
    void OnUpdate() override;
    void UpdateProfiles();
    void UpdateGameState();
    void AnalyseNext();
    void UpdatePlayerData(std::vector<std::shared_ptr<Player>>& batch);
    static void GatherStatistics(Player& player);
    void Show(const Ref<Label>& shown, const std::string& text);
};

}
