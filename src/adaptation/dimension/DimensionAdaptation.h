#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/IDimensionAdaptation.h"
#include "adaptation/dimension/Dimension.h"
#include "adaptation/dimension/TrialRepeats.h"

namespace WendraGame {

/// Teaches letters, then syllable structures, then word structures, from three content texts of the edition. Syllables
/// and words come in once about half of the letters are known. The level's own content is not used.
class DimensionAdaptation : public AdaptationBase, public IDimensionAdaptation {
public:
    using AdaptationParams = DimensionAdaptationParams;

    int GetTrialsLeft(bool) const override { return trialsLeft; }
    void PlayerSelectedAnswer(const PlayerAnswer& answer) override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    void EndAdaptation(const ProtoMiniLog* log, LevelResult result) override;
    std::optional<std::string> GetScheduleTrainingLevel() override;
    bool IsTrialDifficultySupported() const override { return true; }
    OrderedMap<std::string, std::string> PrintState() const override;

    std::map<ContentType, bool> GetIncludedDimensions() const override;
    float GetPercentageKnown(ContentType type) const override;
    std::optional<std::string> GetDimensionName(ContentType type) const override;

    /// Draws the content type of the next new trial.
    ContentType GetNextActiveContentType() const;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>&) override {}
    TrialPtr GetNextTrialInternal() override;

private:
    std::unique_ptr<DistractorGenerator> MakeGenerator(ContentType type) const;
    float DrawWeight(ContentType type) const;
    TrialPtr AskDimensions();
    void PrepareForDisplay(Trial& trial) const;
    ContentType WeakestDimension();

    TargetSelector targetSelector;
    std::map<ContentType, Dimension> dimensions;
    TrialRepeats repeats;
    int trialsLeft = 25;
    int mistakesCount = 0;
    ContentType activeContentType = ContentType::Undefined;
    ContentType onlyContentType = ContentType::Undefined;
    ItemCase trialItemCase = ItemCase::Undefined;
    /// The level leaves the player's knowledge as it is.
    bool readOnly = false;
    /// Failed trials count towards the level's length too.
    bool exactTrialCount = true;
};

}
