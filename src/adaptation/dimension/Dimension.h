#pragma once

#include "adaptation/TargetSelector.h"
#include "adaptation/dimension/AnswerWindow.h"
#include "adaptation/dimension/DimensionSettings.h"
#include "adaptation/dimension/TargetChoice.h"
#include "adaptation/distractors/DistractorGenerator.h"

namespace WendraGame {

class AdaptationBase;
class KnownLetters;

/// The letters, syllable structures or word structures of a language in order of difficulty.
///
/// A child who is doing well is asked one of the first rows not yet known; one who is struggling, a known row.
/// Knowledge is kept for each row, not for the syllables and words in it.
class Dimension {
public:
    /// The knowledge at which a row counts as known.
    static constexpr float CORRECT_LIMIT = 3;

    struct Rules {
        ContentType contentType = ContentType::Undefined;
        std::string dimensionName;
        RequirementType requirementType = RequirementType::knowsNothing;
        /// How many unknown rows compete for a hard trial.
        int howManyTargetsForHard = 1;
        bool onlyHard = false;
    };

    /// Each line of `contents` is a row's name followed by its instances. The adaptation and the selector must
    /// outlive the dimension.
    Dimension(const AdaptationBase& adaptation, Rules rules, const std::string& contents,
              std::unique_ptr<DistractorGenerator> distractorGenerator, TargetSelector& targetSelector);

    /// Null when no row can be asked.
    TrialPtr GetNextTrial();
    /// Changes the knowledge of the row asked last.
    void PlayerSelectedSomething(const std::string& answer, float knowledgeChange);
    void TrialFinished(TrialResult result, bool recordResult, int itemsCount, int repeatCount);

    float GetCorrectPercentage() const { return previousTrialAnswers.CorrectShare(); }
    float GetCorrectPercentageValuedByGuessChance() const { return previousTrialAnswers.Mean(); }
    void ClearPreviousTrialKnowledge() { previousTrialAnswers.Clear(); }

    float GetPercentageKnown() const;
    int GetKnownCount() const;
    static bool IsKnown(const std::string& content);
    /// Whether every syllable of a structure such as "CV-CLL" is known; a diphthong stands in for a long vowel.
    static bool KnowsStructure(const std::string& structure);

    /// Builds real trials, with all their effects.
    std::optional<std::string> PreviewNextHardItem();
    std::string PrintState() const;
    /// Known rows first, once an answer has been recorded.
    const ContentRows& DifficultyAdjustedContent() const { return difficultyAdjustedContent; }

    const Rules rules;

private:
    bool PrefersHard() const;
    std::optional<TargetChoice> ChooseTarget();
    const ContentData* GetEasyTarget();
    const ContentData* GetHardTarget(KnownLetters& letters);
    std::optional<TargetChoice> GetTarget(const ContentData* row, KnownLetters& letters);
    bool CanAsk(const ContentData& row, KnownLetters& letters) const;

    const AdaptationBase& adaptation;
    ContentRows difficultyAdjustedContent;
    std::unique_ptr<DistractorGenerator> distractorGenerator;
    TargetSelector& targetSelector;
    RandomSource rand;
    AnswerWindow previousTrialAnswers;
    /// The name of the row asked last.
    std::string previousContent;
};

}
