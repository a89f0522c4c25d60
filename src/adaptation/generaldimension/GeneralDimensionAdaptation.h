#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/IDimensionAdaptation.h"
#include "adaptation/dimension/TrialRepeats.h"
#include "adaptation/generaldimension/Contents.h"

namespace WendraGame {

/// Teaches letters, syllables and words of any language, drawing the type of each trial by how well the easier types
/// go. A player's dimensions, with their recent answers, carry over from level to level for the rest of the run.
///
/// A level may bring content of its own, in sections that open with the lines "Letters", "Syllables" and "Words".
class GeneralDimensionAdaptation : public AdaptationBase, public IDimensionAdaptation {
public:
    using AdaptationParams = GeneralDimensionAdaptationParams;

    /// How far the child has come in one content type, and how the recent trials of it went; both from 0 to 1.
    struct Standing {
        float known = 0;
        float performance = 0;
    };

    /// The share of trials that letters keep for themselves.
    static float LetterWeight(Standing letters);
    /// The share that syllables take of what letters have left; the rest goes to words.
    static float SyllableWeight(Standing syllables, float left, float minChance);

    int GetTrialsLeft(bool) const override { return trialsLeft; }
    void PlayerSelectedAnswer(const PlayerAnswer& answer) override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    void EndAdaptation(const ProtoMiniLog* log, LevelResult result) override;
    OrderedMap<std::string, std::string> PrintState() const override;

    std::map<ContentType, bool> GetIncludedDimensions() const override { return activeContents; }
    float GetPercentageKnown(ContentType type) const override;
    std::optional<std::string> GetDimensionName(ContentType type) const override;
    /// The index of the type's last known row, or -1.
    int GetReachedDimension(ContentType type) const;
    bool ContainsContent(ContentType type, const std::string& item) const;

    /// Draws the content type of the next new trial.
    ContentType GetSuitableContents() const;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    using ContentsMap = std::map<ContentType, std::shared_ptr<generaldimension::Contents>>;

    void AddDefaultContents();
    void AddContents(ContentType type, const generaldimension::ContentText& text, int maxItems,
                     RequirementType requirement, const generaldimension::Contents* letters);
    int MaxItems() const;
    generaldimension::GeneralDimension* DimensionOf(ContentType type) const;
    Standing StandingIn(const generaldimension::GeneralDimension& dimension) const;
    TrialPtr AskDimensions();

    static inline std::map<int64_t, ContentsMap> playerContents;

    ContentsMap currentContents;
    std::map<ContentType, bool> activeContents;
    std::shared_ptr<TargetSelector> targetSelector = std::make_shared<TargetSelector>();
    TrialRepeats repeats;
    int trialsLeft = 0;
    ContentType activeContentsType = ContentType::Undefined;
    ContentType onlyContentsType = ContentType::Undefined;
    /// Failed trials count towards the level's length too.
    bool exactTrialCount = false;
    /// The level leaves the player's knowledge as it is.
    bool readOnly = false;
    bool ignoreWeighedPerformance = false;
};

}
