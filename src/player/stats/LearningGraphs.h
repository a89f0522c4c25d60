#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/DateTime.h"
#include "player/stats/PlayerDataProcessor.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

struct GraphPoint {
    DateTime date;
    float y = 0;
    float z = 0;
    std::string extraInfo; ///< The point's tooltip.
};

/// A day-by-day series for the player's card. The reader sets the display fields before drawing it.
struct GraphData {
    enum class GraphType { dots = 0, bars = 1 };
    static constexpr uint8_t VERSION = 2;

    std::vector<GraphPoint> graphPoints;
    float yMax = 0;
    DateTime startDate, endDate;
    // Not stored.
    float zMax = 0, zMin = 0;
    std::string zName, yName;
    GraphType graphType = GraphType::dots;

    Bytes Serialize() const;
    /// Throws for a record that cannot be read.
    static GraphData Deserialize(ByteSpan data);
    /// Widens the date range to hold the day.
    void feedDate(DateTime date);
};

/// The days a player played, built anew at every processing run.
class LearningGraphBase : public IProcessPlayerData {
protected:
    struct ReadingLevelInfo {
        int correctAnswers = 0;
        int totalCount = 0;
        float totalTime = 0; ///< Seconds of right answers.
        int totalLetters = 0;

        void Update(const ProtoMiniLogTrial& trial);
        float ComputeReadingLevel() const;
        /// Letters a second.
        float ComputeReadingSpeed() const;
    };
    struct PlayedDate {
        float playTime = 0;
        ReadingLevelInfo readingLevelInfo;
        std::vector<std::string> lettersLearned;
        float readingLevel = 0;
        int correctAnswers = 0, totalAnswers = 0;
        float readingSpeed = 0;
        float playTimeLetters = 0, playTimeWords = 0;

        std::string GetCorrectAnswersString() const;
    };

    PlayedDate& GetPlayDate(const ProtoMiniLog& log);
    /// A series of the days stored under the key; none when there is none or it cannot be read.
    static std::optional<GraphData> Load(Player& player, const char* key);

    std::map<DateTime, PlayedDate> playDates;
};

/// How many letters the player knew on each day of play, dating each known letter by its fourth right answer in a row.
/// A forward listener.
class LetterLearnedGraph : public LearningGraphBase {
public:
    static constexpr const char* graphName = "lettergraph";

    explicit LetterLearnedGraph(const std::vector<std::string>& letters);

    static std::optional<GraphData> GetGraphDataFromPlayer(Player& player) { return Load(player, graphName); }
    static std::string LettersLearnedString(int lettersLearned, float yMax);

    void OnPlayerDataProcessBegin(Player& player) override;
    bool OnPlayerDataProcessTrial(Player& player, const ProtoMiniLogTrial& trial, const ProtoMiniLog& log) override;
    bool OnPlayerDataProcessLog(Player& player, const ProtoMiniLog& log) override;
    bool OnPlayerDataEndProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    void OnPlayerDataProcessEnd(Player& player) override;

private:
    /// Both cases.
    std::vector<std::string> letters;
    /// Letters known but not yet dated, with their current run of right answers.
    std::map<std::string, int> LettersToResearch;
};

/// The share of words read right, the reading speed and the minutes played, for each day. A forward listener.
class ReadingLevelGraph : public LearningGraphBase {
public:
    static constexpr const char* readingGraphName = "wordgraph";
    static constexpr const char* speedGraphName = "speedgraph";
    static constexpr const char* timesGraphName = "timesgraph";

    static std::optional<GraphData> GetReadingGraphDataFromPlayer(Player& player) {
        return Load(player, readingGraphName);
    }
    static std::optional<GraphData> GetSpeedGraphDataFromPlayer(Player& player) { return Load(player, speedGraphName); }
    static std::optional<GraphData> GetTimesGraphDataFromPlayer(Player& player) { return Load(player, timesGraphName); }

    void OnPlayerDataProcessBegin(Player& player) override;
    bool OnPlayerDataProcessTrial(Player& player, const ProtoMiniLogTrial& trial, const ProtoMiniLog& log) override;
    bool OnPlayerDataProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    bool OnPlayerDataEndProcessLog(Player& player, const ProtoMiniLog& log) override;
    void OnPlayerDataProcessEnd(Player& player) override;
};

}
