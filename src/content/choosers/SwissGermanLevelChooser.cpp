/*
 * Picks the next level by going through a stream in order while one flag, whether support levels
 * are wanted just now, passes from level to level. FindInStream owns that flag and IsNextLevel
 * both reads and changes it, so the levels must be judged in stream order. The flag starts off
 * again for each stream, so a level failed at the end of one opens no support levels in the next.
 */
#include "content/choosers/SwissGermanLevelChooser.h"

#include "content/GameLevels.h"
#include "content/choosers/ChooserTools.h"
#include "engine/base/Log.h"

namespace WendraGame {

LevelList SwissGermanLevelChooser::FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                                      const LevelNames&) {
    const GameLevels& levels = GameLevels::Instance();
    RememberStreamNames(levels);

    auto level = GetNextPlayLevel(levels);
    if (!level) level = GetLevelAfterEnd(levels, 0);
    return Offer(level, preferredCount, genericModuleChooser);
}

std::shared_ptr<GameLevel> SwissGermanLevelChooser::FindInStream(const GameLevelStream& stream, bool isTestStream) {
    bool lookingSupportLevels = false;
    for (const auto& level : stream.streamLevels) {
        if (!IsNextLevel(*level, isTestStream, lookingSupportLevels)) continue;
        Log::Info("<color=yellow> -> Selected level {}</color>", level->FullName());
        return level;
    }
    return nullptr;
}

bool SwissGermanLevelChooser::IsNextLevel(const GameLevel& level, bool isTestStream, bool& lookingSupportLevels) const {
    if (!level.settings || level.settings->inactive) return false;
    if (level.IsSupportLevel() && !lookingSupportLevels) {
        Log::Info("<color=grey>  --- skipping over support level {}</color>", level.FullName());
        return false;
    }
    if (!IsLevelAllowed(level)) return false;

    // Passing an ordinary level ends the search for support levels, and so does passing a support
    // level unless ForceAllSupportLevels is set. With it unset, a passed support level clears the
    // flag, and an untried one right behind it is skipped.
    if (IsDone(level, isTestStream)) {
        Log::Info(" <color=lime>  -- level {} is passed!</color>", level.FullName());
        lookingSupportLevels = ForceAllSupportLevels && level.IsSupportLevel();
        return false;
    }

    const int tries = ChooserTools::TimesTried(level);
    // With a limit of 5, a level tried 4 times is offered again; after the fifth try it is left
    // behind.
    if (tries < TryLimit(level)) return true;

    if (!lookingSupportLevels) {
        lookingSupportLevels = true;
        Log::Info(
            "<color=orange>  -- level {} not passed after {} tries, skipping and looking for support levels.</color>",
            level.FullName(), tries);
    } else if (level.IsSupportLevel()) {
        Log::Info(
            "<color=orange>  -- support level {} not passed after {} tries, looking for more support levels..</color>",
            level.FullName(), tries);
    }
    return false;
}

}
