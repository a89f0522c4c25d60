#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/TargetSelector.h"
#include "adaptation/WordChecker.h"

#include <deque>

namespace WendraGame {

class LetterMistakesAlert;
struct ProtoItemDistractorKnowledge;

namespace stats {
struct PlayerKnowledge;
}

/// A letter that children commonly take for another one.
struct LetterAdaptationItemDistractor {
    std::string letter;
    float probability = 0;
};

/// One letter of a level.
struct LetterAdaptationItem {
    const std::string& Letter() const { return item->name; }

    TrialItemPtr item;
    /// As it was when the level started or the child last chose this letter.
    float knowledge = 0;
    /// The order of teaching.
    int index = 0;
    /// The least confusable first.
    std::vector<LetterAdaptationItemDistractor> distractorQueue;
    bool initiallyKnown = false;
};

/// Teaches the links between letters and sounds, two new letters at a time and those of the child's name first.
///
/// Hard trials ask a letter being learned, with the more distractors the better it is known; after mistakes come easy
/// trials with a letter that is already known. Letters that the child confuses are set against each other. A missed
/// trial returns until it is solved. The adaptation also decides when to move from capitals to small letters.
class LetterAdaptation : public AdaptationBase {
public:
    using AdaptationParams = LetterAdaptationParams;

    /// The overview's entry for the letters being learned.
    static constexpr const char* KEY_CURRENT_LEARNING_LETTERS = "currLetters";
    static constexpr int CONCURRENT_LEARNING_COUNT = 2;
    /// The knowledge that a letter needs to count as known.
    static constexpr float KNOWN_LIMIT = 4;

    int GetTrialsLeft(bool) const override { return trialsLeft; }
    bool IsTrialDifficultySupported() const override { return true; }
    void PlayerSelectedAnswer(const PlayerAnswer& answer) override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    void EndAdaptation(const ProtoMiniLog* log, LevelResult result) override;

    /// The unknown letters next in line. Each one that the child confuses makes room for one more.
    std::vector<const LetterAdaptationItem*> GetCurrentLearningItems() const;
    /// Besides knowledge, a letter needs a recent record of few mistakes and no steady confusion.
    bool isKnown(const LetterAdaptationItem& letter) const;
    static bool KnownInOtherCase(const std::string& letter);
    float getPercentKnown() const;
    /// Over that many of the last first tries; not a number before the first.
    float GetCorrectPercent(int lastTrials) const;

    /// Makes the draw of targets repeatable and leaves their sounds unloaded.
    void SetTestMode(bool on);

    /// A hard trial was due and no letter was left to learn.
    bool playedThrough = false;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    /// Confusions rarer than this are not acted on.
    static constexpr float NOTABLE_MISTAKE_SHARE = 0.1f;

    void ChooseLetterCase(const TrialItems& items);
    void AddContent(const TrialItems& items);
    void ReadConfusionFile(const std::string& path);
    std::string InLevelCase(const std::string& text) const { return HandleCase(text, letterCaseSetting); }
    /// How often the letter is confused with another, going by the player's alert.
    float MistakeShare(const LetterAdaptationItem& letter) const;

    TrialPtr NewTrial();
    const LetterAdaptationItem* DrawTarget(const std::vector<const LetterAdaptationItem*>& candidates);
    TrialPtr GiveEasyTrial(bool superEasy);
    TrialPtr GiveHardTrial(int forcedCount);
    TrialPtr GenerateTrial(const LetterAdaptationItem& target, float multiplier, float knowledgeOffset,
                           int forcedCount) const;
    void AddHardDistractor(Trial& trial, const std::string& target, const ProtoItemDistractorKnowledge& record) const;
    void ShuffleDecently(Trial& trial) const;

    void StoreCurrentLetters() const;
    void AnnounceLearnedLetters(const std::vector<std::string>& newLetters);

    /// The case that the last level of this run chose for itself.
    static inline ItemCase previousLetterCaseSetting = ItemCase::Undefined;

    OrderedMap<std::string, LetterAdaptationItem> letters;
    OrderedSet<std::string> possibleDistractors;
    ItemCase letterCaseSetting = ItemCase::Automatic;
    float initiallyKnownPercent = 0;
    /// Either may be null.
    std::shared_ptr<const LetterMistakesAlert> extraTrainingPairs;
    std::shared_ptr<const stats::PlayerKnowledge> currentLetterKnowledge;

    TargetSelector targetSelector;
    RandomSource rand;
    WordChecker wordchecker;
    bool testMode = false;

    TrialPtr currentTrial;
    /// A copy of the last new trial, for repeats.
    TrialPtr previousTrial;
    std::deque<TrialPtr> waitingTrials;
    /// Of the first tries that offered a choice.
    std::vector<TrialResult> results;
    bool repeatTrial = false;
    bool givenAnswerToTrial = false;
    int trialsLeft = -1;
    /// The index of the trial handed out last.
    int trialCount = -1;
};

}
