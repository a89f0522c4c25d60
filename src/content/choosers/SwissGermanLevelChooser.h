#pragma once

#include "content/choosers/StreamByStreamChooser.h"

namespace WendraGame {

/// Passes over support levels until a child has failed a level several times, and then offers those that follow it.
class SwissGermanLevelChooser : public StreamByStreamChooser {
public:
    /// Ignores a restriction.
    LevelList FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                 const LevelNames& restrictToLevels = {}) override;
    bool CanSkipLevelsAfterTries() override { return false; }

    /// A passed support level is followed by the next one, rather than by the next ordinary level.
    bool ForceAllSupportLevels = false;

private:
    std::shared_ptr<GameLevel> FindInStream(const GameLevelStream& stream, bool isTestStream) override;
    /// Called for a stream's levels in order; carries `lookingSupportLevels` from one to the next.
    bool IsNextLevel(const GameLevel& level, bool isTestStream, bool& lookingSupportLevels) const;
};

}
