#pragma once

#include "data/LearningRecords.h"
#include "data/Serializable.h"
#include "engine/base/DateTime.h"
#include "player/records/ChangeablePlayerData.h"

#include <filesystem>

namespace WendraGame {

/// What a player has learned and how long it took: knowledge by item, play times and the adaptation's snapshots.
/// Its changes are saved, but never cause an upload by themselves.
class AnalysisData : public ChangeablePlayerData, public IWendraSerializable {
public:
    static constexpr std::string_view FILE_NAME = "analysisdata";

    explicit AnalysisData(int64_t playerID = 0) { protoData.playerID = playerID; }

    /// An empty record for the test player, and when the player has none that can be read.
    static std::shared_ptr<AnalysisData> LoadFromFile(int64_t playerID);
    /// Null when the file is missing or empty, or is damaged and has been moved aside.
    static std::shared_ptr<AnalysisData> LoadFromFile(const std::filesystem::path& file);
    static std::filesystem::path GetFile(int64_t playerID);

    /// The getters give the stored record, or a new one that is not stored. Change it and hand it to the setter.
    std::shared_ptr<ProtoItemKnowledge> GetItemKnowledge(const std::string& content) const;
    void SetItemKnowledge(const std::string& content, std::shared_ptr<ProtoItemKnowledge> knowledge);
    std::shared_ptr<ProtoItemDistractorKnowledge> GetItemDistractorKnowledge(const std::string& itemName) const;
    void SetItemDistractorKnowledge(std::shared_ptr<ProtoItemDistractorKnowledge> itemData);

    /// The stored record or null, for reading many items without making a record for each.
    const ProtoItemKnowledge* FindItemKnowledge(const std::string& content) const {
        const auto* stored = protoData.itemKnowledge.TryGet(content);
        return stored ? stored->get() : nullptr;
    }

    int64_t TotalGameTimeMS() const { return protoData.totalGameTime; }
    float TotalGameTimeSeconds() const;
    int64_t TotalLevelTimeMS() const { return protoData.totalLevelTime; }
    const OrderedMap<std::string, ProtoModuleTime>& ModuleTimes() const { return protoData.moduleTimes; }

    /// A negative time is ignored.
    void IncreaseTrialTime(int trialTimeMS);
    void IncreaseTrialSelectableTime(int trialSelectableTimeMS);
    void IncreaseLevelTime(int levelTimeMS);
    /// Also raises the total game time. One visit counts for an hour at most.
    void IncreaseModuleTime(const std::string& moduleName, int64_t timeInMS);

    /// Oldest first. A change made through the reference is saved with the record's next reported change.
    std::vector<ProtoDimensionAdaptationState>& DimensionAdaptationStates() {
        return protoData.dimensionAdaptationStates;
    }
    void AddDimensionAdaptationState(DateTime date, int64_t totalPlayTime, std::vector<int16_t> adaptationStages);

    int64_t PlayerID() const override { return protoData.playerID; }
    void SetPlayerID(int64_t playerID) override { protoData.playerID = playerID; }
    const char* ClassName() const override { return "AnalysisData"; }
    WendraSerializableID GetSerializableID() const override { return WendraSerializableID::AnalysisData; }
    Bytes Serialize() override;
    void Deserialize(ByteSpan data) override;
    using ChangeablePlayerData::SaveToDisk;
    bool SaveToDisk(ByteSpan data) override;

private:
    void AddTime(int64_t& total, int timeMS);

    ProtoAnalysisData protoData;
};

}
