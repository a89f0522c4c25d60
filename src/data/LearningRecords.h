// The saved forms of what a player has learned and of the levels played, trial by trial.
#pragma once

#include "engine/base/OrderedMap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

/// Times are in seconds.
struct ProtoMiniLogTrial {
    static constexpr int TYPE_KEY = 28;

    std::optional<std::string> target;
    std::optional<std::string> answer;
    bool answerWasCorrect = false;
    float trialTime = 0;
    float trialSelectableTime = 0;
    float pauseTime = 0;
};

/// One played level. Trials of a minute or more count in no total of time: the child had walked away.
struct ProtoMiniLog {
    static constexpr int TYPE_KEY = 27;

    float GetTotalTrialTime() const;
    float GetTotalTrialSelectableTime() const;
    /// levelTime, or the trials' total when that is not known.
    float GetLevelTime() const;
    int GetCorrectTrialCount() const;

    std::optional<std::string> levelName;
    int64_t startDate = 0;
    std::vector<ProtoMiniLogTrial> trials;
    float levelTime = 0; ///< Seconds.
};

struct ProtoMiniLogArchive {
    static constexpr int TYPE_KEY = 26;

    int64_t playerID = 0;
    std::vector<std::shared_ptr<ProtoMiniLog>> miniLogs;
};

/// The milliseconds spent in one game module.
struct ProtoModuleTime {
    static constexpr int TYPE_KEY = 21;

    ProtoModuleTime(int64_t totalModuleTime = 0) : totalModuleTime(totalModuleTime) {}
    operator int64_t() const { return totalModuleTime; }

    std::optional<std::string> moduleName;
    int64_t totalModuleTime;
};

/// The knowledge of one letter, syllable or word.
struct ProtoItemKnowledge {
    static constexpr int TYPE_KEY = 17;

    ProtoItemKnowledge() = default;
    explicit ProtoItemKnowledge(std::string itemName) : itemName(std::move(itemName)) {}

    std::optional<std::string> itemName;
    float itemKnowledge = 0;
    int32_t shownCount = 0;
    int32_t distractorsCount = 0;
    int64_t learnedTimeStamp = 0;
};

/// The counts of one distractor shown with one target.
struct ProtoDistractorData {
    static constexpr int TYPE_KEY = 18;

    int32_t timesWronglySelected = 0;
    int32_t timesAppearedInAllTrials = 0;
    int32_t timesAppearedInCorrectTrial = 0;
};

/// How one item fared as a target and as a distractor.
struct ProtoItemDistractorKnowledge {
    static constexpr int TYPE_KEY = 19;

    ProtoItemDistractorKnowledge() = default;
    explicit ProtoItemDistractorKnowledge(std::string itemName) : itemName(std::move(itemName)) {}

    bool HasData() const;

    std::optional<std::string> itemName;
    int32_t timesAppearedAsTarget = 0;
    int32_t timesCorrectAsTarget = 0;
    int32_t timesAppearedAsDistractorInAllTrials = 0;
    int32_t timesWronglySelectedAsDistractor = 0;
    int32_t timesAppearedAsDistractorInCorrectTrial = 0;
    OrderedMap<std::string, std::shared_ptr<ProtoDistractorData>> distractorData;
};

/// A snapshot of the adaptation's dimensions.
struct ProtoDimensionAdaptationState {
    static constexpr int TYPE_KEY = 20;

    int64_t date = 0;
    int64_t totalPlayTime = 0;
    std::vector<int16_t> dimensions;
};

/// An item with its knowledge. Sorting puts the least known first, and not-a-number before every number.
struct ProtoKnowledgeData {
    static constexpr int TYPE_KEY = 22;

    static int Compare(const ProtoKnowledgeData& a, const ProtoKnowledgeData& b);
    int CompareTo(const ProtoKnowledgeData& other) const { return Compare(*this, other); }
    bool operator<(const ProtoKnowledgeData& other) const { return CompareTo(other) < 0; }

    std::optional<std::string> itemName;
    float knowledgePercent = 0;
};

/// A player's learning record. Times are in milliseconds.
struct ProtoAnalysisData {
    static constexpr int TYPE_KEY = 16;

    int64_t playerID = 0;
    int64_t totalTrialTime = 0;
    int64_t totalLevelTime = 0;
    int64_t totalGameTime = 0;
    OrderedMap<std::string, ProtoModuleTime> moduleTimes;
    OrderedMap<std::string, std::shared_ptr<ProtoItemKnowledge>> itemKnowledge;
    OrderedMap<std::string, std::shared_ptr<ProtoItemDistractorKnowledge>> itemDistractorKnowledge;
    std::vector<ProtoDimensionAdaptationState> dimensionAdaptationStates;
    std::vector<std::shared_ptr<ProtoMiniLog>> miniLogs;
    int64_t totalTrialSelectableTime = 0;
};

}
