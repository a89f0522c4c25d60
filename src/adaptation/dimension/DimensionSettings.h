#pragma once

#include "data/LevelEnums.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

class GeneralDimensionAdaptation;
class PlayerProgress;

/// What the child must know before a row of content is asked.
enum class RequirementType { knowsNothing, knowsCharacters, knowsAlphabetAndSyllableStructure };

/// Holds the child back in one content type until some triggers have fired and some levels are passed.
struct DimensionLimit {
    ContentType targetContent = ContentType::Undefined;
    /// Only rows below this index may be chosen; 0 locks the content type.
    int dimensionLimitIndex = 0;
    std::optional<std::vector<std::string>> triggerNames;
    std::vector<std::string> levelsPassed;

    /// Whether the limit is in force for the current player.
    bool isActive() const;
};

/// An event that fires once for each player, when they have come far enough in one content type.
class DimensionTrigger {
public:
    /// A condition of 0 or less is not tested.
    DimensionTrigger(std::string name, ContentType contentType, float knowledgeTrigger, int dimensionTrigger,
                     std::vector<std::string> queueLevels = {});

    void AddTriggerEnabledListener(std::function<void()> listener);
    bool TriggerReached(const GeneralDimensionAdaptation& adaptation) const;
    /// Records the trigger as fired, queues its levels, then calls its listeners.
    void ApplyTrigger(PlayerProgress& progress) const;

    std::string name;
    ContentType contentType;
    /// The known share to reach.
    float knowledgeReachedTrigger;
    /// The row index to reach.
    int dimensionReachedTrigger;
    std::vector<std::string> queueLevels;

private:
    std::vector<std::function<void()>> triggerListeners;
};

/// An edition's rules for the general dimension engine.
class DimensionSettings {
public:
    static constexpr int NO_LIMIT = -1;

    /// The running edition's rules, or the defaults before an edition is loaded.
    static const DimensionSettings& OfEdition();

    void Activate() { isActive = true; }
    void AddDimensionLimit(DimensionLimit limit) { dimensionLimits.push_back(std::move(limit)); }
    void AddDimensionTrigger(DimensionTrigger trigger) { dimensionTriggers.push_back(std::move(trigger)); }
    /// Only syllables can have a least chance; any other type throws.
    void SetMinContentChance(ContentType contentType, float minChance);

    std::vector<DimensionLimit> GetLimitsForContent(ContentType contentType) const;
    /// How many rows of the type the current player may be asked, or NO_LIMIT.
    int GetLatestAllowedDimension(ContentType contentType) const;
    /// Fires every trigger that is due for the current player.
    void ApplyTriggers(const GeneralDimensionAdaptation& adaptation) const;

    /// The edition teaches through the general dimension engine.
    bool isActive = false;
    /// The requirement of syllable and word sections in a level's own content.
    RequirementType generalDimensionContentRequirement = RequirementType::knowsNothing;
    /// Below this known share of the letters, nothing else is asked.
    float generalDimensionLettersOnlyLimit = 0.4f;
    bool generalDimensionShowLearnedLetters = false;
    float minSyllableContentsChance = 0;
    std::vector<DimensionTrigger> dimensionTriggers;
    std::vector<DimensionLimit> dimensionLimits;
};

}
