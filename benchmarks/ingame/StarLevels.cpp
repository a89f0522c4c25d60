// Memory over ten levels of the star game: the robot plays its test level again and again, and the process's resident
// set is read after each. The stars stay in the sky from level to level, so each level starts with more of them.
#include "ingame/games/star/StarGame.h"
#include "ingame/games/star/StarPattern.h"
#include "shell/Tolvani.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace WendraGame {
namespace {

constexpr int LEVELS = 10;
/// Far more game time than the test level takes.
constexpr double LONGEST_LEVEL_SECONDS = 300;
/// The game drops a scene that is asked for again this soon after it was loaded.
constexpr double BETWEEN_LEVELS = 6;

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void StarLevels(benchmark::State& state) {
    Harness harness;
    std::vector<double> resident;
    for (auto _ : state) {
        for (int level = 0; level < LEVELS; ++level) {
            harness.StartScene("StarGame");
            const auto game = [] { return GameModule::FindModule<stargame::StarGame>(); };
            if (!harness.RunUntil([&] { return game() && game()->levelStarted(); }))
                return state.SkipWithError("The level did not start");
            Tolvani::TolvaniInstance()->SetTestRobotActive(true);
            if (!harness.RunUntil([&] { return game()->levelEnded(); }, LONGEST_LEVEL_SECONDS))
                return state.SkipWithError("The robot did not finish the level");
            harness.Run(BETWEEN_LEVELS);
            resident.push_back(ResidentMiB());
            fmt::print(stderr, "level {:2}: resident {:.1f} MiB\n", level + 1, resident.back());
        }
    }
    state.counters["rss_after_1_MiB"] = resident.front();
    state.counters["rss_after_10_MiB"] = resident.back();
    state.counters["growth_from_3_MiB"] = resident.back() - resident[2];
}
BENCHMARK(StarLevels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}
}
