#pragma once

#include "adaptation/TargetSelector.h"
#include "adaptation/dimension/AnswerWindow.h"
#include "adaptation/dimension/TargetChoice.h"
#include "adaptation/distractors/DravikDistractorGenerators.h"
#include "adaptation/spelling/ContentRegularity.h"

namespace WendraGame {

class KnownLetters;

/// One line of the dimensions file.
struct DimensionInfo {
    std::string name;
    /// The resource path of the dimension's text.
    std::string file;
    /// How many unknown rows compete for a hard trial.
    int howManyTargetsForHard = 3;
    ContentRegularityType type = ContentRegularityType::TYPE_REGULAR;
};

/// One step of the Swedish spelling course: its letters, or a list of words, easiest first.
///
/// Every word of the text is a row, except that a line beginning with "#M" is one row of words to tell apart.
class DravikDimension {
public:
    /// What a level sets for all of its dimensions.
    struct Options {
        int maxItems = 0;
        int minDistractors = 1;
        int forceDistractors = -1;
        bool onlyEasy = false;
        bool onlyHard = false;
    };

    /// The selector and the word lists must outlive the dimension.
    DravikDimension(int position, DimensionInfo info, const std::string& text, Options options,
                    TargetSelector& targetSelector, const IrregularWords& irregularWords);

    /// Keeps clear of the letters that the last trial's type was about. Null when there is nothing to ask.
    TrialPtr getNextTrial(ContentRegularityType lastTrialType);
    void playerSelectedSomething(bool record, float change);
    /// A miss takes all knowledge of the row away.
    void trialFinished(TrialResult result, bool record, int itemCount, int repeatCount);

    /// A text is known when its knowledge is high enough and it is shown with enough distractors.
    bool isKnown(const std::string& text) const;
    int getKnownCount() const;
    float getPercentageKnown() const;
    float getCorrectPercentage() const { return previousTrialAnswers.CorrectShare(); }
    void clearPreviousTrialKnowledge() { previousTrialAnswers.Clear(); }

    bool hasOnlyLetters() const { return isLetterDimension; }
    const ContentRows& getDifficultyAdjustedContent() const { return difficultyAdjustedContent; }

    const DimensionInfo info;
    /// Words need not wait for their letters, since the level teaches none.
    bool assumeLetterKnowledge = false;

private:
    RowTest KnownRowTest() const;
    std::optional<TargetChoice> ChooseTarget(KnownLetters& letters);
    const ContentData* getEasyTarget();
    const ContentData* getHardTarget(KnownLetters& letters);
    std::optional<TargetChoice> getTarget(const ContentData* row, KnownLetters& letters);
    bool canAsk(const ContentData& row, KnownLetters& letters) const;

    std::vector<std::string> ChooseDistractors(const TrialItem& target, const ContentData& row,
                                               ContentRegularityType lastTrialType) const;
    void AddRealWords(std::vector<std::string>& distractors, int count, const std::string& target,
                      const std::function<bool(const std::string&)>& isUnwanted) const;

    int position;
    Options options;
    ContentRows difficultyAdjustedContent;
    bool isLetterDimension;
    std::unique_ptr<DravikDistractorGenerator> distractorGenerator;
    TargetSelector& targetSelector;
    const IrregularWords& irregularWords;
    RandomSource rand;
    AnswerWindow previousTrialAnswers;
    /// The name of the row asked last.
    std::string previousContent;
};

}
