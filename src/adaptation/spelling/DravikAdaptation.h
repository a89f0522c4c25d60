#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/dimension/TrialRepeats.h"
#include "adaptation/spelling/DravikDimension.h"

namespace WendraGame {

/// Which of the two ambiguous vowel sounds a trial showed in their regular spelling.
struct TrialContentInfo {
    bool hasRegularÄEItems = false;
    bool hasRegularÅOItems = false;
};

/// The Swedish spelling course. A dimensions file lists its steps; each opens once the one before is partly known.
/// Regular and irregular spellings of a sound are never asked one straight after the other.
class DravikAdaptation : public AdaptationBase {
public:
    using AdaptationParams = DravikAdaptationParams;

    /// Each line is `name | text's path | hard targets | type`; the last two may be left out.
    static std::vector<DimensionInfo> loadDimensions(const std::string& text);

    int GetTrialsLeft(bool) const override { return trialsLeft; }
    void PlayerSelectedAnswer(const PlayerAnswer& answer) override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

    /// -1 when the level teaches no letters.
    int getKnownLettersCount() const;
    /// How likely each dimension is to give the next new trial, in proportion to the others.
    std::vector<float> DimensionWeights() const;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>&) override {}
    TrialPtr GetNextTrialInternal() override;

private:
    void BuildDimensions(const std::vector<DimensionInfo>& infos);
    const DravikDimension* LetterDimension() const;
    float WeightByKnowledge(size_t index, const std::vector<float>& known) const;
    size_t getNextActiveDimension() const;
    TrialPtr AskDimensions();
    TrialPtr RepeatWithOneDistractor();
    TrialContentInfo getTrialInfo(const Trial& trial) const;

    TargetSelector targetSelector;
    IrregularWords irregularWords;
    std::vector<DravikDimension> dimensions;
    size_t activeDimension = 0;
    TrialRepeats repeats;
    int trialsLeft = -1;
    /// The level leaves the player's knowledge as it is.
    bool readOnly = false;
    /// Failed trials count towards the level's length too.
    bool exactTrialCount = false;
    ContentRegularityType lastTrialType = ContentRegularityType::TYPE_REGULAR;
    TrialContentInfo infoPrevious;
};

}
