#pragma once

#include "player/stats/PlayerStatsProvider.h"

namespace WendraGame {

/// The statistics of the first-language editions: the letters known, and the reading level and speed on the newest
/// word trials, with an alert when the level stays low after long play.
class PimoraPlayerStatsProvider : public DefaultPlayerStatsProvider {
public:
    static constexpr int VERSION = 5;
    static constexpr const char* KEY_KNOWN_LETTERS = "knownLetters";
    static constexpr const char* KEY_READING_LEVEL = "readingLevel";
    static constexpr const char* KEY_READING_SPEED = "readingSpeed";
    static constexpr const char* ALERT_LOW_READING_LEVEL = "lowReadingLevel";
    static constexpr int LOW_READING_LEVEL_ALERT_NUM_SAMPLES = 700;
    static constexpr const char* GRAPH_TEMPLATE = "LetterLearningGraph";

    explicit PimoraPlayerStatsProvider(std::vector<std::string> letters) : letters(std::move(letters)) {}

    int CurrentStatsVersion() const override { return VERSION; }
    void OnPlayerDataProcessBegin(Player& player) override;
    bool OnPlayerDataProcessTrial(Player& player, const ProtoMiniLogTrial& trial, const ProtoMiniLog& log) override;
    void OnPlayerDataProcessEnd(Player& player) override;
    StatRows GetBasicStatRows(Player& player) override;
    AlertRows GetAlertRows(Player& player) override;

    /// Adds the row of a letter-mistake alert under the key, when the player has one.
    static void HandleLetterMistakesAlert(AlertRows& rows, Player& player, const std::string& key);

private:
    struct ReadingLevelInfo {
        static constexpr int NUM_SAMPLES = 50;
        int correctAnswers = 0;
        int trialsProcessed = 0;
        bool done = false;
        /// Over 50 even when fewer word trials exist.
        float ComputeReadingLevel() const;
    };
    struct ReadingSpeedInfo {
        static constexpr int NUM_SAMPLES = 100;
        float totalTime = 0; ///< Seconds.
        int totalLetters = 0;
        int trialsProcessed = 0;
        bool done = false;
        /// Letters a second; 0 with 10 right word trials or fewer.
        float ComputeReadingSpeed() const;
    };

    std::vector<std::string> letters;
    ReadingLevelInfo readingLevelInfo;
    ReadingSpeedInfo readingSpeedInfo;
    int lowReadingLevelAlertTrialsProcessed = 0;
};

}
