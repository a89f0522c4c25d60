#pragma once

#include "data/ProgressRecords.h"
#include "engine/base/Shared.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class GameLevel;
class GameLevels;
class GameLevelStream;
class Player;

struct LevelStars {
    int stars = 0;
    int maxStars = 0;

    bool HasAllStars() const { return maxStars >= 1 && stars >= maxStars; }
    bool operator==(const LevelStars&) const = default;
};

/// The history of one level, over the record that is saved.
class PlayedLevel {
public:
    explicit PlayedLevel(std::shared_ptr<ProtoPlayedLevel> protoData) : protoData(std::move(protoData)) {}

    std::string levelName() const { return protoData->levelName.value_or(""); }
    int timesTried() const { return protoData->timesTried; }
    int timesPassedOrSkipped() const { return protoData->timesPassedOrSkipped; }
    /// Oldest first.
    const std::vector<ProtoPlayedLevelResult>& LevelResults() const { return protoData->levelResults; }

    void LevelPlayed(int correct, int wrong, int64_t timeStamp);
    /// The earliest of the results with the highest share of correct answers.
    std::optional<ProtoPlayedLevelResult> GetBestResult(bool includeZeroPercentage) const;

    std::shared_ptr<ProtoPlayedLevel> protoData;
};

/// Every level that a player has played, by its full name. A level that is not here has no tries and no passes.
class PlayedLevels {
public:
    explicit PlayedLevels(int64_t playerID) : PlayerID(playerID) {}

    int64_t PlayerID;
    /// Raised by AddTimes.
    Event<> changedListener;

    /// Creates the entry when it is missing.
    PlayedLevel& GetPlayedLevel(const std::string& name);
    void AddTimes(const std::string& name, int timesfinished, int timespassed);
    /// Appends a result and leaves the counters alone. The time stamp is the level's start in Unix milliseconds.
    void LevelPlayed(const std::string& levelName, int correctAnswersInLevel, int wrongAnswersInLevel,
                     int64_t levelTimeStamp);

    bool IsEmpty() const { return levels.empty(); }
    /// Leaves out the levels whose name contains the filter, in any letter case.
    int GetTimesTriedAllLevels(std::string_view nameFilter = {}) const;
    int GetTimesTried(const std::string& name) const;
    /// Skips count as passes. The first is the sum over all levels.
    int GetTimesPassed() const;
    int GetTimesPassed(const std::string& name) const;
    int GetTimesPassed(const GameLevel& level) const;
    int GetTimesPassed(const std::shared_ptr<GameLevel>& level) const { return level ? GetTimesPassed(*level) : 0; }

    /// By name only the pass counter decides; given the level, so does its pass type.
    bool IsPassed(const std::string& levelName) const;
    bool IsPassed(const GameLevel& level) const;
    bool IsPassed(const std::shared_ptr<GameLevel>& level) const { return level && IsPassed(*level); }
    bool IsStreamPassed(const GameLevelStream& stream) const;
    /// The first level that is not passed; the number of levels when all are.
    int NextLevelIndex(const GameLevelStream& stream) const;
    /// The share of the active levels that are passed, 0 to 1.
    float GetPassedPercentage(const GameLevels& gameLevels) const;

    /// Oldest first; null for a level that has no entry.
    const std::vector<ProtoPlayedLevelResult>* GetLevelResults(const std::string& levelName) const;
    std::optional<ProtoPlayedLevelResult> GetBestResult(const std::string& levelName,
                                                        bool includeZeroPercentage = false) const;
    /// Without `bestResult`, the level's stored best result is judged.
    LevelStars GetLevelStars(const GameLevel& level, std::optional<ProtoPlayedLevelResult> bestResult = {}) const;
    LevelStars GetLevelStars(const GameLevel& level, bool passed,
                             std::optional<ProtoPlayedLevelResult> bestResult = {}) const;

    Shared<Player> GetPlayer() const;

    /// The result shares its level records with this object.
    std::shared_ptr<ProtoPlayedLevels> Serialize() const;
    void Deserialize(const ProtoPlayedLevels& protoData);

private:
    OrderedMap<std::string, PlayedLevel> levels;
};

}
