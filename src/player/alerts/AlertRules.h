#pragma once

#include "player/LetterPerformance.h"
#include "player/alerts/Alert.h"
#include "player/stats/PlayerDataProcessor.h"

#include <map>
#include <set>

namespace WendraGame {

/// Pairs of letters that the child takes for each other, from each letter's latest answers; lower and upper case
/// apart. A backward listener.
class LetterMistakeAlertProcessor : public IProcessPlayerData {
public:
    static constexpr const char* ALERT_LETTER_MISTAKES_UPPERCASE = "letterMistakes";
    static constexpr const char* ALERT_LETTER_MISTAKES_LOWERCASE = "letterMistakesLower";
    static constexpr float MISTAKE_PERFORMANCE_THRESHOLD = 0.06f;

    explicit LetterMistakeAlertProcessor(const std::vector<std::string>& letters);

    void OnPlayerDataProcessBegin(Player& player) override;
    bool OnPlayerDataProcessTrial(Player& player, const ProtoMiniLogTrial& trial, const ProtoMiniLog& log) override;
    bool OnPlayerDataProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    bool OnPlayerDataEndProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    void OnPlayerDataProcessEnd(Player& player) override;

    /// Worst first.
    std::vector<LetterMistake> GetLetterMistakes(bool lowerCase) const;
    /// The share of the target's counted answers that were the distractor; 0 with 10 answers or fewer.
    static float GetPerformance(const std::map<std::string, LetterPerformance>& performances, const std::string& target,
                                const std::string& distractor);

private:
    struct CaseGathering {
        std::map<std::string, LetterPerformance> results;
        std::set<std::string> gathering;
    };
    static void ProcessTrial(CaseGathering& letterCase, const ProtoMiniLogTrial& trial);
    void HandleAlerts(Player& player, bool lowerCase, const char* key) const;

    std::vector<std::string> lettersUpper, lettersLower;
    CaseGathering upper, lower;
};

/// An alert on one kind of wrong answer among the latest wrong answers to words. A backward listener.
class BaseWordAlertProcessor : public IProcessPlayerData {
public:
    static constexpr int NUM_SAMPLES = 50;

    void OnPlayerDataProcessBegin(Player& player) override;
    bool OnPlayerDataProcessTrial(Player& player, const ProtoMiniLogTrial& trial, const ProtoMiniLog& log) override;
    bool OnPlayerDataProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    bool OnPlayerDataEndProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    void OnPlayerDataProcessEnd(Player& player) override;

    /// Problems over wrong answers counted; 0 with 10 answers or fewer.
    float GetMistakePercentage() const;

protected:
    virtual const char* AlertName() const = 0;
    virtual float MistakePercentageThreshold() const = 0;
    virtual bool IsProblematicAnswer(const std::string& target, const std::string& answer) const = 0;
    /// What the alert shows after a word, with the word's latest problem answer.
    virtual std::string WordDetail(const std::string& word, const std::string& answer) const = 0;
    virtual PlayerAlertLevel LevelFor(float mistakePercentage) const = 0;

private:
    void Clear();

    int problems = 0;
    int trialsProcessed = 0;
    bool done = false;
    /// Each word with its count and the newest problem answer.
    std::map<std::string, std::pair<int, std::string>> problemWords;
};

/// Words read backwards.
class ReverseReadingAlertProcessor : public BaseWordAlertProcessor {
public:
    static constexpr const char* ALERT_REVERSE_READING = "reverseReading";
    /// A palindrome never counts as reversed. Case is ignored.
    static bool IsReversedAnswer(const std::string& target, const std::string& answer);

protected:
    const char* AlertName() const override { return ALERT_REVERSE_READING; }
    float MistakePercentageThreshold() const override { return 0.03f; }
    bool IsProblematicAnswer(const std::string& target, const std::string& answer) const override {
        return IsReversedAnswer(target, answer);
    }
    std::string WordDetail(const std::string& word, const std::string& answer) const override;
    PlayerAlertLevel LevelFor(float mistakePercentage) const override;
};

/// Words whose length of a sound was missed: one letter doubled or undoubled.
class AuditoryDurationAlertProcessor : public BaseWordAlertProcessor {
public:
    static constexpr const char* ALERT_DOUBLE_LETTER = "doubleLetter";
    static bool IsDoubleLetterMistake(const std::string& target, const std::string& answer);

protected:
    const char* AlertName() const override { return ALERT_DOUBLE_LETTER; }
    float MistakePercentageThreshold() const override { return 0.08f; }
    bool IsProblematicAnswer(const std::string& target, const std::string& answer) const override {
        return IsDoubleLetterMistake(target, answer);
    }
    std::string WordDetail(const std::string& word, const std::string& answer) const override;
    PlayerAlertLevel LevelFor(float mistakePercentage) const override;
};

/// The rules on the overview's totals. They read no trials and never remove their alert: the provider of their
/// editions empties the alerts when a run begins.
class OverviewAlertProcessor : public IProcessPlayerData {
public:
    void OnPlayerDataProcessBegin(Player&) override {}
    bool OnPlayerDataProcessTrial(Player&, const ProtoMiniLogTrial&, const ProtoMiniLog&) override { return false; }
    bool OnPlayerDataProcessLog(Player&, const ProtoMiniLog&) override { return false; }
    bool OnPlayerDataEndProcessLog(Player&, const ProtoMiniLog&) override { return false; }
};

/// Not played for more than a week.
class LastPlayedAlertProcessor : public OverviewAlertProcessor {
public:
    static constexpr const char* alertName = "lastPlayed";
    void OnPlayerDataProcessEnd(Player& player) override;
};

/// Under an hour of levels in all.
class LevelTimeAlertProcessor : public OverviewAlertProcessor {
public:
    static constexpr const char* alertName = "levelTime";
    void OnPlayerDataProcessEnd(Player& player) override;
};

/// Under three quarters of all trials right.
class OverallPercentageAlertProcessor : public OverviewAlertProcessor {
public:
    static constexpr const char* correctPercentageAlert = "correctPercentage";
    void OnPlayerDataProcessEnd(Player& player) override;
};

}
