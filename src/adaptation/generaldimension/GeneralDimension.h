#pragma once

#include "adaptation/TargetSelector.h"
#include "adaptation/dimension/AnswerWindow.h"
#include "adaptation/dimension/DimensionSettings.h"
#include "adaptation/dimension/KnownLetters.h"
#include "adaptation/dimension/TargetChoice.h"
#include "adaptation/distractors/DistractorGenerator.h"

namespace WendraGame::generaldimension {

/// Below this recent share of correct answers, rows, targets and distractors are chosen among the known ones.
inline constexpr float TARGET_CORRECT_PERCENTAGE = 0.75f;

/// The letters, syllables or words of a language, in rows of rising difficulty. Knowledge is kept for every single
/// item, and the child's recent answers decide whether a known or a new one is asked.
class GeneralDimension {
public:
    static constexpr float DEFAULT_ITEM_KNOWLEDGE_LIMIT = 3;

    struct Rules {
        ContentType contentType = ContentType::Undefined;
        RequirementType requirementType = RequirementType::knowsNothing;
        /// The letters that a syllable or word must wait for; without them nothing waits.
        std::shared_ptr<const GeneralDimension> letters;
        /// How many rows compete for a hard trial.
        int targetsForHard = 4;
    };

    GeneralDimension(Rules rules, std::shared_ptr<const ContentRows> rows,
                     std::unique_ptr<DistractorGenerator> distractorGenerator,
                     std::shared_ptr<TargetSelector> targetSelector);

    /// The knowledge at which an item counts as known. A limit of 0 or less restores the default.
    static float ItemKnowledgeLimit() { return itemKnowledgeLimit; }
    static void SetItemKnowledgeLimit(float limit);

    static bool isKnown(const std::string& item);
    /// Whether all of the row is known.
    static bool IsKnown(const ContentData& row);
    static int getKnownCount(const ContentData& row);
    static int getShownCount(const ContentData& row);
    /// The known share of the row's instances.
    static float getContentPercentageKnown(const ContentData& row);

    /// Null when the chosen row has nothing that may be asked.
    TrialPtr GetNextTrial();
    void TrialFinished(TrialResult result, bool recordResult, int itemsCount, int repeatCount);

    /// The recent share of correct answers; after only a few trials, no more than what is aimed for.
    float GetCorrectPercentage() const;
    /// The same, counting an answer among many distractors for more, and lowered while there are few trials to go by.
    float GetCorrectPercentageWeighed() const;
    void clearPreviousTrialKnowledge() { previousTrialAnswers.Clear(); }

    /// The known share of all items; 0 when there are none.
    float GetPercentageKnown() const;
    /// The index of the last known row, or -1.
    int GetLatestKnownDimensionIndex() const;
    bool ContainsItem(const std::string& item) const;

    const ContentRows& Rows() const { return *rows; }
    ContentType getType() const { return rules.contentType; }
    std::string GetName() const { return EnumName(rules.contentType); }
    std::string PrintState() const;
    /// Builds real trials, with all their effects.
    std::optional<std::string> previewNextHardItem();

private:
    std::span<const ContentData> AllowedRows() const;
    KnownLetters UsableLetters() const;
    bool CanAsk(const ContentData& row, KnownLetters& letters) const;
    int getLetterContent(bool easy);
    int getContentNew(bool easy, KnownLetters& letters);
    int AnyRow();
    std::optional<std::string> getTarget(const ContentData& row, bool easy, KnownLetters& letters);

    static inline float itemKnowledgeLimit = DEFAULT_ITEM_KNOWLEDGE_LIMIT;

    Rules rules;
    std::shared_ptr<const ContentRows> rows;
    std::unique_ptr<DistractorGenerator> distractorGenerator;
    std::shared_ptr<TargetSelector> targetSelector;
    RandomSource rand;
    AnswerWindow previousTrialAnswers;
    /// The name of the row asked last.
    std::string previousContent;
};

}
