#pragma once

#include "data/LevelEnums.h"
#include "player/stats/ItemInfo.h"
#include "player/stats/PlayerStatsProvider.h"

#include <set>

namespace WendraGame {

/// The statistics of the learning editions: the trials answered right, the levels tried and passed, which is the
/// player's main progress, and optionally the items the child most often gets wrong, with the answers given.
class WendraLearnPlayerStatsProvider : public DefaultPlayerStatsProvider {
public:
    static constexpr int VERSION = 4;
    static constexpr const char* KEY_LEVELS_PROGRESS = "levelsProgress";
    static constexpr const char* KEY_LEVELS_PLAYED = "levelsPlayed";
    static constexpr const char* KEY_WORDFORMING_MISTAKES = "wordFormMistakes";
    static constexpr const char* KEY_OTHER_MISTAKES = "otherMistakes";
    static constexpr int NUM_TRIALS_WORDFORMING = 50;
    static constexpr int NUM_TRIALS = 100;
    static constexpr const char* ITEM_ROW_TEMPLATE = "ItemMistakeRow";
    static constexpr uint8_t MISTAKE_BIN_VERSION = 1;

    WendraLearnPlayerStatsProvider(bool collectItemMistakes, bool includeAssessments)
        : collectItemMistakes(collectItemMistakes), includeAssessments(includeAssessments) {}

    int CurrentStatsVersion() const override { return VERSION; }
    void OnPlayerDataProcessBegin(Player& player) override;
    bool OnPlayerDataProcessLog(Player& player, const ProtoMiniLog& log) override;
    bool OnPlayerDataProcessTrial(Player& player, const ProtoMiniLogTrial& trial, const ProtoMiniLog& log) override;
    void OnPlayerDataProcessEnd(Player& player) override;
    StatRows GetBasicStatRows(Player& player) override;
    AlertRows GetAlertRows(Player& player) override;
    bool SupportsPlayerMainProgress() const override { return true; }
    float GetPlayerMainProgress(Player& player) const override;
    std::string GetPlayerMainProgressText(Player& player) const override;

    static Bytes SerializeMistakes(const std::vector<std::shared_ptr<ItemInfo>>& items);
    /// A record that cannot be read is logged and gives no items.
    static std::vector<std::shared_ptr<ItemInfo>> DeserializeMistakes(ByteSpan data);
    static void AddItemMistakeRows(Player& player, const std::string& key, const std::string& header,
                                   const std::string& tooltip, StatRows& rows);

    /// The window of the newest wrong answers of one kind of trial.
    struct MistakeCollector {
        static constexpr int SUCCESS_COUNT_IN_ROW = 5;

        explicit MistakeCollector(int numTrials) : numTrials(numTrials) {}
        void Take(const ProtoMiniLogTrial& trial, bool wordForming);
        /// The worst ten, for storing; empty when none qualifies.
        std::vector<std::shared_ptr<ItemInfo>> WorstItems() const;

        int numTrials;
        std::map<std::string, std::shared_ptr<ItemInfo>> items;
        int trialsProcessed = 0;
        bool done = false;
    };

private:
    static void HandleItemMistakes(Player& player, const char* key, const MistakeCollector& collector);

    int totalTrials = 0;
    int correctTrials = 0;
    bool collectItemMistakes;
    bool includeAssessments;
    MistakeCollector wordFormingMistakes{NUM_TRIALS_WORDFORMING};
    MistakeCollector otherMistakes{NUM_TRIALS};
    IngameModule currentLevelModule = IngameModule::JoinDemo;
};

}
