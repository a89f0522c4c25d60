// Each game has a program of its own, since the game can be started only once in a process.
#pragma once

#include "engine/render/Rendering.h"
#include "ingame/GameHandler.h"
#include "ingame/level/BaseTrialGame.h"
#include "shell/Tolvani.h"
#include "support/Harness.h"
#include "support/ProcessTime.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>

/// The process's one harness. The game starts only once in a process, so every run of its benchmarks, repeated or
/// not, plays on this one.
inline WendraGame::Harness& ProcessHarness() {
    static auto* const harness = new WendraGame::Harness;
    return *harness;
}

/// Starts the scene with its own test level, on the process's harness.
inline WendraGame::Harness& StartBenchmarkScene(const char* scene) {
    using namespace WendraGame;
    static bool started = false;
    Harness& harness = ProcessHarness();
    if (started) {
        harness.Run(8); // the same scene is not started again within moments of the last start
        GameHandler::Instance().CurrentLevel = nullptr; // the scene's own test level, not the next one chosen
    }
    if (!started) {
        // A child reaches a game through screens drawn before it, and by then the drawing's quality suits the
        // machine. Drawn here first, the scene starts with that quality too, rather than changing it under the
        // first measured frame (and all that a change of quality paints anew with it).
        Rendering::DrawFrame();
        Rendering::Present();
    }
    started = true;
    harness.StartScene(scene);
    return harness;
}

/// Draws the frames of the benchmark, each after a step of the game. Its counters give the whole process's processor
/// time a frame (the rasteriser's threads included), the machine's load meanwhile, and what the last frame drew.
inline void MeasureFrames(benchmark::State& state, WendraGame::Harness& harness) {
    using namespace WendraGame;
    Rendering::DrawFrame();
    Rendering::Present();
    const double load = LoadAverage();
    const double start = ProcessCpuSeconds();
    for (auto _ : state) {
        harness.Step();
        Rendering::DrawFrame();
        Rendering::Present();
    }
    state.counters["process_cpu_ms"] = (ProcessCpuSeconds() - start) * 1000 / static_cast<double>(state.iterations());
    state.counters["load"] = (load + LoadAverage()) / 2;
    state.counters["draw_calls"] = Rendering::Statistics().drawCalls;
    state.counters["triangles"] = Rendering::Statistics().triangles;
}

/// A whole frame at 1280x720, during the first trial of the scene's test level, once `ready` holds.
inline void GameFrameWhen(benchmark::State& state, const char* scene, const std::function<bool()>& ready) {
    WendraGame::Harness& harness = StartBenchmarkScene(scene);
    if (!harness.RunUntil(ready)) return state.SkipWithError("No trial began");
    harness.Run(1);
    MeasureFrames(state, harness);
}

/// Once the trial's answer objects are on show.
inline void GameFrame(benchmark::State& state, const char* scene) {
    GameFrameWhen(state, scene,
                  [] { return WendraGame::GameModule::FindModule<WendraGame::BaseTrialGame>()->HasIngameItems(); });
}

inline void GameFrameOptions(benchmark::internal::Benchmark* run) {
    run->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
}

inline double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

/// The robot plays the scene's test level ten times over; the resident set after the second level and after the tenth.
inline void TenLevels(benchmark::State& state, const char* scene) {
    using namespace WendraGame;
    std::vector<double> resident;
    for (auto _ : state) {
        for (int level = 0; level < 10; ++level) {
            Harness& harness = StartBenchmarkScene(scene);
            if (!harness.RunUntil([] { return GameModule::FindModule<BaseTrialGame>()->HasIngameItems(); }))
                return state.SkipWithError("No trial began");
            Tolvani::TolvaniInstance()->SetTestRobotActive(true);
            if (!harness.RunUntil([] { return GameModule::FindModule<BaseTrialGame>()->levelEnded(); }, 600))
                return state.SkipWithError("The level did not end");
            resident.push_back(ResidentMiB());
        }
    }
    state.counters["rss_after_2_MiB"] = resident.at(1);
    state.counters["rss_after_10_MiB"] = resident.back();
    state.counters["growth_MiB"] = resident.back() - resident.at(1);
}
