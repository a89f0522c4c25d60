#pragma once

#include "data/LevelEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

class GameLevel;
class IGenericModuleChooser;

using LevelList = std::vector<std::shared_ptr<GameLevel>>;

/// Decides which levels the current player is offered next. Each edition has one, kept in its
/// `LevelSelectionSettings`. Main thread only.
class LevelChooser {
public:
    using LevelNames = std::vector<std::string>;

    virtual ~LevelChooser() = default;

    /// The levels to offer, which belong to the caller: maybe fewer or more than `preferredCount`, and none when no
    /// level is left. `restrictToLevels` names the only levels to choose from; empty is no restriction.
    virtual LevelList FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                         const LevelNames& restrictToLevels = {}) = 0;

    /// Called after another levels file was loaded. Throws `NotSupportedException` in choosers that are tied to
    /// one file.
    virtual void OnLevelSetChanged();
    /// Whether the player can already read such content. Throws `NotSupportedException` in choosers that cannot
    /// tell.
    virtual bool CanRead(ContentType content);
    /// Whether a level that is failed `skipLevelAfterTries` times may be marked as passed.
    virtual bool CanSkipLevelsAfterTries() { return true; }
    /// Whether running out of levels is an error rather than the end of the game.
    virtual bool NeedToAlwaysHaveLevels() { return true; }
};

}
