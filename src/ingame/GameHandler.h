#pragma once

#include "core/run/SceneName.h"
#include "data/ProgressRecords.h"
#include "engine/scene/Event.h"

#include <deque>
#include <memory>
#include <optional>

namespace WendraGame {

class AdaptationBase;
class GameLevel;

/// What a selector needs to show how the last level changed things.
struct LastFinishedLevelInfo {
    std::string levelName;
    /// The player's best result before this try; results of zero percent do not count.
    std::optional<ProtoPlayedLevelResult> previousBestResult;
};

/// The one place where a level is launched, and where play goes on after it: to the level that waited behind a
/// demonstration, else to the queued screens one by one, else to the level selector.
class GameHandler : public Object {
public:
    /// A second call does nothing.
    static void CreateInstance();
    static bool Exists();
    static GameHandler& Instance();

    /// Switches to the level's game, or first to its demonstration. A level that cannot start is logged and gives
    /// false; a malformed demonstration sequence throws.
    bool StartLevel(std::shared_ptr<GameLevel> level);
    /// Makes the level current and creates its adaptation, without a scene change.
    void InitLevel(std::shared_ptr<GameLevel> level);
    /// The trial game's last call. `nextModule` joins the queue, unless the level was only a demonstration.
    void LevelFinished(SceneName nextModule);
    /// The trial game's last call when it is aborted. Queued screens stay queued.
    void CancelLevel();

    void QueueModule(SceneName module) { queuedModules.push_back(module); }
    /// Every queued screen leaves through here.
    void StartNextModule();

    /// Adds the time spent in this scene to the player's total time in levels.
    void UpdateLevelTime();
    /// Only the first caller after a level gets it.
    std::optional<LastFinishedLevelInfo> UseLastFinishedLevelInfo();
    void CallLevelStartedEvent() { LevelStartEvent.Raise(); }

    /// Raised when the trial game has built its user interface. Subscribe with AddUnique.
    Event<> LevelStartEvent;
    /// The demonstration, while one plays; null between levels.
    std::shared_ptr<GameLevel> CurrentLevel;
    std::shared_ptr<AdaptationBase> adaptation;

private:
    bool StartLevelInternal(std::shared_ptr<GameLevel> level, bool force);
    bool StartWaitingLevel();

    std::deque<SceneName> queuedModules;
    /// The real level, while its demonstration plays.
    std::shared_ptr<GameLevel> nextLevel;
    std::optional<LastFinishedLevelInfo> lastFinishedLevelInfo;
};

}
