#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/TargetSelector.h"
#include "adaptation/tasks/FlashingWordsProgress.h"
#include "content/params/ModuleParams.h"

#include <set>

namespace WendraGame {

/// The flashing-words task: a word is shown for a moment, then masked, and the child taps the category it belongs
/// to. One word length is trained at a time. The first trials of a length leave the word up and measure how fast the
/// child answers, which gives the first presentation time; after that two right answers shorten it and two wrong ones
/// lengthen it. The shortest time at the end of a level is the child's record for the length; a record near the
/// lower bound, or five levels without a new one, moves the child on to words one letter longer.
///
/// The words come from a content file, not from the level:
///
///     animal | caption="Animals", icon=emoji/dog-face
///     [animal]
///     cat
class FlashingWordsAdaptation : public AdaptationBase {
public:
    using AdaptationParams = FlashingWordsAdaptationParams;
    using TrialType = FlashingWordsTrialType;

    static constexpr int TRIALS_VISIBLE_AT_START = 4;
    static constexpr float MIN_PRESENTATION_TIME = 0.035f;
    static constexpr float MAX_PRESENTATION_TIME = 5.0f;
    static constexpr int TRIAL_STEPS_LIMIT = 2;
    static constexpr const char* DEFAULT_CONTENT_FILE = "levels/FlashingWordsContent.txt";

    struct Category {
        std::string Name;
        std::set<std::string> Words;
        /// The text and the picture of its answer button.
        std::string Caption;
        std::string Icon;

        std::string ToString() const;
    };

    struct Word {
        std::string word;
        const Category* category = nullptr;

        std::string ToString() const;
    };

    int GetTrialsLeft(bool) const override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    void PlayerSelectedAnswer(const PlayerAnswer& answer) override;
    void EndAdaptation(const ProtoMiniLog* log, LevelResult result) override;

    /// The game saw the child tap again and again while the word was up.
    void RapidClickingDetected(int tapCount);

    /// Seconds. -1 while the response time is still being measured; the game never hides the word at 0 or less.
    float WordPresentationTimeSeconds() const;
    const Category* FindCategory(const std::string& name) const;
    const Word& CurrentTarget() const { return currentTarget; }
    int WordLengthToTrain() const { return wordLengthToTrain; }
    const std::vector<Word>& Words() const { return mergedWords; }
    const FlashingWordsProgress& Progress() const { return progress; }
    /// Whether the response time is measured in this level.
    bool MeasuresResponseTime() const { return computeAverageAnswerTime; }

    bool MadeNewRecord = false;
    float PreviousRecordTimeSeconds = 0;
    bool FixedPresentationTime = false;
    TrialType trialType = TrialType::FlashWords;

    /// "levels/FlashingWordsContent.txt" gives "FlashingWordsContent".
    static std::string DefaultProgressName(const std::string& contentFile);
    /// Entries separated by commas outside double quotes, each a key and a value either side of "=". Entries that
    /// are not of that form are logged and skipped.
    static std::vector<std::pair<std::string, std::string>> ParseLineParameters(const std::string& line);

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>&) override {}
    TrialPtr GetNextTrialInternal() override;

private:
    void ParseContent(const std::string& text);
    void DefineCategory(const std::string& name, const std::string& parameters);
    void MergeWords();
    void ChooseWordLength(int shortest, int longest);
    void AdvanceWordLength(int longest);
    bool HasWordsOfLength(int length) const;
    void FinishMeasuring();
    void AdjustPresentationTime();
    float DecreaseFactor() const;
    void LogMergedWords(int shortest, int longest) const;

    TargetSelector targetSelector;
    RandomSource rand_;
    std::string contentFile;
    std::string progressName;
    int trialsLeft = 0;
    int trialCounter = 0;
    int recentCorrectTrials = 0;
    /// In the order of their definition lines; a vector of stable addresses that the words point into.
    std::vector<std::unique_ptr<Category>> categoriesList;
    std::vector<Word> mergedWords;
    int wordLengthToTrain = 0;
    FlashingWordsProgress::ContentProgress* wordLengthProgress = nullptr;
    bool computeAverageAnswerTime = false;
    float cumulativeAnswerTime = 0;
    FlashingWordsProgress progress;
    bool rapidClicking = false;
    float currentPresentationTime = 0;
    Word currentTarget;
};

}
