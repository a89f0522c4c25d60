// Memory of a whole run: the robots play level after level from the player selector, as in a batch run, and the
// process's resident set is read after each one. With
// WENDRA_BENCH_DISPLAY set to an X display, the game draws every frame into a window there, as a child's computer
// would.
#include "core/run/Game.h"
#include "devtools/robots/Watchdog.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scenes.h"
#include "ingame/level/BaseTrialGame.h"
#include "shell/GameConstants.h"
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

namespace WendraGame {
namespace {

/// Far more game time than a level takes; a run that needs it is stuck.
constexpr double LONGEST_LEVEL_SECONDS = 600;

/// A field of /proc/self/status in MiB, such as "VmRSS" or "VmHWM".
double StatusMiB(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field) && line[field.size()] == ':')
            return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

bool OpenWindow() {
    const char* display = std::getenv("WENDRA_BENCH_DISPLAY");
    if (!display || !*display) return false;
    setenv("DISPLAY", display, 1);
    unsetenv("SDL_VIDEODRIVER");
    return true;
}

void LevelsInARow(benchmark::State& state) {
    const auto levels = static_cast<size_t>(state.range(0));
    const bool window = OpenWindow();
    Platform::Facts().isBatchMode = true;
    Platform::SetStorageRoot(TemporaryHome::Path() / "data");
    GameConstants::SelectEdition(GameID::Pimora);
    Engine::Start({.title = "Measuring", .window = window, .drivenClocks = true, .seed = 1});
    Scenes::Load("RobotBatchRun");

    std::vector<double> residentAfter;
    double peakAfterFirst = 0;
    for (auto _ : state) {
        bool inLevel = false;
        for (double time = 0; residentAfter.size() < levels &&
                              time < LONGEST_LEVEL_SECONDS * static_cast<double>(levels) && !Engine::IsQuitting();
             time += Engine::DRIVEN_FRAME_SECONDS) {
            Engine::Step();
            // The batch run's own hour is too short for fifty levels.
            if (const Ref<Watchdog> watchdog = Game::PersistentObject()->GetComponent<Watchdog>())
                watchdog->timeoutValue = static_cast<float>(LONGEST_LEVEL_SECONDS * static_cast<double>(levels));
            const bool levelOpen = static_cast<bool>(GameModule::FindModule<BaseTrialGame>());
            if (std::exchange(inLevel, levelOpen) && !levelOpen) {
                residentAfter.push_back(StatusMiB("VmRSS"));
                if (residentAfter.size() == 1) peakAfterFirst = StatusMiB("VmHWM");
                fmt::print(stderr, "level {:2}: resident {:.1f} MiB, peak {:.1f} MiB\n", residentAfter.size(),
                           residentAfter.back(), StatusMiB("VmHWM"));
            }
        }
    }
    if (residentAfter.size() < levels) return state.SkipWithError("The robots did not finish their levels");
    state.counters["levels"] = static_cast<double>(residentAfter.size());
    state.counters["peak_after_1_MiB"] = peakAfterFirst;
    state.counters["rss_after_1_MiB"] = residentAfter.front();
    state.counters["rss_after_last_MiB"] = residentAfter.back();
    state.counters["peak_MiB"] = StatusMiB("VmHWM");
    // From the fifth level on, once every game kind the robots meet early has been loaded once.
    const size_t settled = std::min<size_t>(4, residentAfter.size() - 1);
    state.counters["growth_MiB"] = residentAfter.back() - residentAfter[settled];
    Engine::Shutdown();
}
BENCHMARK(LevelsInARow)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}
}
