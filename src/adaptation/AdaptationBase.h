#pragma once

#include "adaptation/ContentParser.h"
#include "adaptation/LevelFeedback.h"
#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "data/TrialResult.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Object.h"

namespace WendraGame {

struct ProtoMiniLog;

WENDRA_ENUM(TrialDifficulty, int, DEFAULT, EASY, HARD);

/// One answer of the child, with what was on screen at that moment. Items are given by their logging names.
struct PlayerAnswer {
    std::string selectedItem;
    bool correct = false;
    /// How far the answer can be trusted, from 0 to 1.
    float reliabilityMultiplier = 1;
    std::vector<std::string> correctAnswersVisible;
    std::vector<std::string> wrongAnswersVisible;
    /// Seconds since the trial became active.
    float reactionTime = 0;
    /// The guide was showing the way to an answer, so the answer says little about the child.
    bool hinted = false;
};

/// Turns one level's content into trials and learns from the answers.
///
/// An instance serves one run of one level. For each trial the game calls `GetNextTrial`, then `PlayerSelectedAnswer`
/// for every answer and `TrialFinished` once. `EndAdaptation` comes last, also when the level is left early.
class AdaptationBase {
public:
    /// How fast the player usually answers in this kind of game, in seconds.
    struct GuessedAnswerSpeed {
        float mean = 0;
        float deviation = 0;
        int resultCount = 0;
    };

    /// What `GetScheduleTrainingLevel` gives to rule out any training level, the level's own included.
    static constexpr const char* NO_TRAINING_LEVEL = "NULL";

    virtual ~AdaptationBase() = default;

    /// The adaptation that the level names, bound to it; null for no level. Faulty content throws.
    static std::shared_ptr<AdaptationBase> CreateAdaptationInstance(std::shared_ptr<GameLevel> level);

    /// Binds the level, then calls `SetupAdaptation` and `SetContent`.
    virtual void SetLevel(std::shared_ptr<GameLevel> newLevel);
    /// Throws while no level is bound.
    const LevelSettings& levelSettings() const;

    /// Null when there are no more trials.
    TrialPtr GetNextTrial();
    virtual int GetTrialsLeft(bool includePracticeTrials) const = 0;
    virtual void PlayerSelectedAnswer(const PlayerAnswer& answer);
    virtual void TrialFinished(TrialResult result, int answerClickedTimes) = 0;
    /// Stores what must outlive the level. `log` is null when no mini-log was kept.
    virtual void EndAdaptation(const ProtoMiniLog* log, LevelResult result);

    /// Asked when the level's pass rule leaves the decision to the adaptation.
    virtual bool IsLevelPassed() const { return false; }
    /// The full name of a level to queue, NO_TRAINING_LEVEL, or none to leave it to the level's settings.
    virtual std::optional<std::string> GetScheduleTrainingLevel() { return std::nullopt; }
    /// Whether `preferredTrialDifficulty` is honoured.
    virtual bool IsTrialDifficultySupported() const { return false; }

    virtual IngameModule GetLevelModule() const;
    virtual RewardType GetRewardType() const;
    virtual RewardType FailedLevelRewardType() const;
    ScoreMeterType GetScoreMeterType() const;
    ScoreMeterProgressType GetScoreMeterProgressType() const;
    /// May name several sounds; empty for none.
    virtual std::string GetInstructionSound() const;
    /// One of the level's instruction texts, chosen at random.
    virtual std::optional<std::string> GetInstructionsText() const;
    virtual ItemCase GetItemCase() const;

    /// Names and values for a developer's eyes.
    virtual OrderedMap<std::string, std::string> PrintState() const { return {}; }

    /// What an answer is worth: a right one the more, the less likely a lucky guess was.
    static float CalculateKnowledgeChange(bool correct, float reliability, size_t correctVisible, size_t wrongVisible);
    /// Applies one answer to the knowledge of the items on screen. Returns the reliability it was given.
    float RecordLetterKnowledge(const PlayerAnswer& answer);
    /// One answer takes a known item down to 1 at most.
    static void ChangeKnowledge(const std::string& item, float change);
    /// The reliability, lowered when the answer was unusually fast or slow or the guide was showing the way.
    float AdjustReliability(float reliability, float reactionTime, bool hinted = false);
    GuessedAnswerSpeed GuessAnswerSpeed() const;

    /// The messages for the level's summary that the adaptation has made since the game last took them. The game
    /// takes them after `TrialFinished` and after `EndAdaptation`.
    std::vector<LevelFeedback> TakeLevelFeedback() { return std::exchange(levelFeedback, {}); }
    /// The letters that the child has learned in this level, set by `EndAdaptation` for the game to celebrate.
    std::vector<std::string> learnedLetters;
    /// The case in which the adaptation last chose to show letters; none if it never chooses one.
    std::optional<ItemCase> chosenLetterCase;

    std::shared_ptr<GameLevel> level;
    /// Calls of `GetNextTrial` so far; decides which trials are practice.
    int trialsShown = 0;
    TrialPtr activeTrial;
    /// How many trials the game expects, practice included; 0 when it has no idea.
    int predictedTrialCount = 0;
    int maxDistractors = 0;
    TrialDifficulty preferredTrialDifficulty = TrialDifficulty::DEFAULT;
    /// How many copies of each item a trial holds.
    int itemMultiplier = 1;

protected:
    static constexpr const char* NO_ANSWER_REPORTED =
        "PlayerSelectedAnswer must be called at least once before trialFinished.";

    /// Reads the level's parameters and the player's progress. The content is not known yet.
    virtual void SetupAdaptation() = 0;
    virtual void SetContent(const std::vector<std::string>& content) = 0;
    virtual TrialPtr GetNextTrialInternal() = 0;

    /// Both use the case of `GetItemCase` and the level's folders.
    virtual TrialItems ParseItemList(const std::vector<std::string>& content) const;
    virtual std::vector<TrialItems> ParseGroupedSets(const std::vector<std::string>& content) const;

    /// The level's adaptation parameter of that name. One that is missing or makes no sense gives `fallback`.
    template <class T>
    T ReadParam(ParamKey key, T fallback) const {
        try {
            return levelSettings().adaptationSettings.GetAdaptationParam(key, fallback);
        } catch (const Exception& error) {
            ReportUnusableParam(key, error);
            return fallback;
        }
    }
    std::string ReadParam(ParamKey key, const char* fallback) const { return ReadParam<std::string>(key, fallback); }

    /// Keeps a message for the level's summary until the game takes it.
    void AddLevelFeedback(LevelFeedback feedback);
    /// Whether a message of that kind was made for this level.
    bool HasFeedback(LevelFeedbackID id) const;

    /// Replaces the level's instruction sound.
    std::optional<std::string> overrideInstructionSound;
    /// Set once the game has reported an answer.
    bool selectionLogicIsWorking = false;

private:
    void ReportUnusableParam(ParamKey key, const Exception& error) const;

    std::optional<GuessedAnswerSpeed> guessedAnswerSpeedLimits;
    std::vector<LevelFeedback> levelFeedback;
    std::vector<LevelFeedbackID> feedbackMade;
};

}
