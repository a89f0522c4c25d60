// Memory over ten levels of one game: the robot plays the scene's test level again and again, and the process's
// resident set is read after each.
#pragma once

#include "ingame/level/BaseTrialGame.h"
#include "shell/Tolvani.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

#include <fstream>

inline double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

inline void LevelsInARow(benchmark::State& state, const char* scene) {
    using namespace WendraGame;
    constexpr int LEVELS = 10;
    // Far more game time than a test level takes.
    constexpr double LONGEST_LEVEL_SECONDS = 300;
    // The game drops a scene that is asked for again this soon after it was loaded.
    constexpr double BETWEEN_LEVELS = 6;
    Harness harness;
    std::vector<double> resident;
    for (auto _ : state) {
        for (int level = 0; level < LEVELS; ++level) {
            harness.StartScene(scene);
            const auto game = [] { return GameModule::FindModule<BaseTrialGame>(); };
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
