#pragma once

#include "core/run/Game.h"
#include "engine/base/DateTime.h"

#include <memory>

namespace WendraGame {

class Player;

/// Measures the real time that the current player spends in each scene, pauses apart, and books it when the scene
/// ends. It also knows how long the latest pause lasted.
class ModuleTime : public Object {
public:
    /// A second call does nothing.
    static void CreateInstance();
    /// Empty in editions that are not games.
    static Ref<ModuleTime> instance();

    TimeSpan elapsedModuleTime() const { return moduleWatch.Elapsed(); }
    TimeSpan elapsedPauseTime() const { return pauseWatch.Elapsed(); }
    /// Still growing while that pause lasts. Time that the machine slept counts.
    TimeSpan latestPauseTime() const { return latestPauseWatch.Elapsed(); }

    /// Unix milliseconds.
    int64_t currentModuleStartTimeUnix = 0;

private:
    void StartModule(const std::string& module);
    void EndModule();
    void PauseListener(bool value, PauseCause cause);
    void FlushModuleTime();

    std::shared_ptr<Player> currentPlayer;
    std::string currentModule;
    Stopwatch moduleWatch;
    Stopwatch pauseWatch;
    Stopwatch latestPauseWatch;
};

}
