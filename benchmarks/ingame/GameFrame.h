// Each game has a program of its own, since the game can be started only once in a process.
#pragma once

#include "engine/render/Rendering.h"
#include "ingame/level/BaseTrialGame.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

/// A whole frame at 1280x720, during the first trial of the scene's test level.
inline void GameFrame(benchmark::State& state, const char* scene) {
    using namespace WendraGame;
    Harness harness;
    harness.StartScene(scene);
    if (!harness.RunUntil([] { return GameModule::FindModule<BaseTrialGame>()->HasIngameItems(); }))
        return state.SkipWithError("No trial began");
    harness.Run(1);
    Rendering::DrawFrame();
    Rendering::Present();
    for (auto _ : state) {
        harness.Step();
        Rendering::DrawFrame();
        Rendering::Present();
    }
    state.counters["draw_calls"] = Rendering::Statistics().drawCalls;
}

inline void GameFrameOptions(benchmark::internal::Benchmark* run) {
    run->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
}
