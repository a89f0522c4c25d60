#pragma once

#include "content/choosers/LevelChooser.h"

namespace WendraGame {

class GameLevels;

/// Draws from the edition's main stream when it has one. Otherwise offers the first level that the player has not
/// passed, and a random one once all are passed. Levels are returned as copies, and "none" as null.
class DefaultLevelChooser : public LevelChooser {
public:
    /// Throws for a restriction.
    LevelList FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                 const LevelNames& restrictToLevels = {}) override;
    void OnLevelSetChanged() override {}

    /// The current player's next level in the content's order.
    virtual std::shared_ptr<GameLevel> GetNextPlayLevel(const GameLevels& levels);

    /// A stream's only level, when it is generic, is repeated so that it can be offered as several games.
    static LevelList GetRandomLevelsFromStream(const GameLevels& gameLevels, std::string_view levelStreamName,
                                               int preferredCount);
    /// Any ordinary level, even a passed or an inactive one.
    static std::shared_ptr<GameLevel> GetRandomTrainingLevel();
    /// The level gate: refuses what the player's settings disallow and what lies beyond a level's `DimensionLimit`.
    static bool IsLevelAllowed(std::string_view levelName);
    static bool IsLevelAllowed(const GameLevel& level);

protected:
    /// Whether the level has settings, is active and gets through the gate.
    static bool IsAvailable(const GameLevel& level);
    static bool IsAvailableAndNotPassed(const GameLevel& level);
    static void RejectRestriction(const LevelNames& restrictToLevels);

    /// The level alone, or a generic one as `preferredCount` different games.
    static LevelList Offer(std::shared_ptr<GameLevel> level, int preferredCount,
                           IGenericModuleChooser& genericModuleChooser);
    /// The same, with the first level of the story stream taking the last place.
    static LevelList OfferWithStory(std::shared_ptr<GameLevel> level, std::string_view storyStreamName,
                                    int preferredCount, IGenericModuleChooser& genericModuleChooser);
};

}
