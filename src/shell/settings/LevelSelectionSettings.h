#pragma once

#include "core/GameID.h"
#include "engine/base/Enum.h"

#include <memory>
#include <string>

namespace WendraGame {

class LevelChooser;

WENDRA_ENUM(LevelSelectorType, int32_t, LIST, MAP, STARS, DESK, ADVENTURE_MAP);

/// How an edition offers its levels: on which kind of screen, and chosen by whom. The content fills it for the edition.
class LevelSelectionSettings {
public:
    LevelSelectionSettings() = default;
    LevelSelectionSettings(LevelSelectorType levelSelectorType, std::string levelStream, std::string assessmentStream,
                           int repeatAssessmentAfterLevels, bool loopLevels, std::shared_ptr<LevelChooser> levelChooser)
        : levelSelector(levelSelectorType), levelStreamName(std::move(levelStream)),
          assessmentStreamName(std::move(assessmentStream)), repeatAssessmentAfterLevels(repeatAssessmentAfterLevels),
          loopLevels(loopLevels), levelChooser(std::move(levelChooser)) {}

    LevelSelectorType levelSelector = LevelSelectorType::LIST;
    /// The main stream, if any: random levels are drawn from it, and level names without a stream part refer to it.
    std::string levelStreamName;
    std::string assessmentStreamName;
    /// Tries between two rounds of the assessment stream; 0 or less is never.
    int repeatAssessmentAfterLevels = 0;
    bool loopLevels = false;
    /// When above 1, the stars that each level of a stream needs before the stars selector opens the next stream.
    int streamAdvanceRequirement = 0;
    /// Each player has a levels file of their own choice.
    bool UseLevelSets = false;
    /// Null in editions that are not games.
    std::shared_ptr<LevelChooser> levelChooser;
};

}
