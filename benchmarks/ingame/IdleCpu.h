// How much of the machine a screen takes while nobody touches it. Each game has a program of its own, since the game
// can be started only once in a process.
#pragma once

#include "engine/platform/Screen.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Rendering.h"
#include "engine/routine/Time.h"
#include "ingame/GameHandler.h"
#include "ingame/level/BaseTrialGame.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// 20 seconds at 60 frames a second at 1280x720 with no input, once `ready` holds and two more seconds have passed,
/// drawn as the window's loop draws them (frames that would show nothing new left out, the others drawn only where
/// they changed); then 20 more with every frame drawn whole, as before the pacing. "cores" and "cores_every_frame"
/// are the processor time that each took (the rasteriser's threads included) over its 20 seconds, "drawn" the share
/// of frames drawn, "drawn_whole" of those drawn over the whole screen, and "drawn_area" the share of the screen drawn
/// a frame, on average over all frames.
inline void IdleCores(benchmark::State& state, const char* scene, const std::function<bool()>& ready = {}) {
    using namespace WendraGame;
    constexpr int FRAMES = 20 * 60;
    Harness harness;
    harness.StartScene(scene);
    if (ready && !harness.RunUntil(ready)) return state.SkipWithError("The screen never became ready");
    harness.Run(2);
    const double screen = static_cast<double>(Screen::Width()) * Screen::Height();
    const auto idle = [&](bool paced, int& drawn, int& whole, double& area) {
        FramePacer pacer;
        drawn = 0;
        whole = 0;
        area = 0;
        const double start = ProcessCpuSeconds();
        for (int frame = 0; frame < FRAMES; frame++) {
            harness.Step();
            if (paced && !pacer.ShouldDraw(Time::realTime)) continue;
            Rendering::DrawFrame(paced ? pacer.ChangedAreas() : std::span<const Rect>{});
            Rendering::Present();
            if (paced) pacer.Drawn(Time::realTime);
            drawn++;
            whole += !paced || pacer.ChangedAreas().empty();
            double part = paced && !pacer.ChangedAreas().empty() ? 0 : screen;
            for (const Rect& changed : paced ? pacer.ChangedAreas() : std::span<const Rect>{})
                part += static_cast<double>(changed.width) * changed.height;
            area += part / screen / FRAMES;
        }
        return (ProcessCpuSeconds() - start) / (FRAMES / 60.0);
    };
    for (auto _ : state) {
        int drawn = 0;
        int whole = 0;
        double area = 0;
        state.counters["cores"] = idle(true, drawn, whole, area);
        state.counters["drawn"] = static_cast<double>(drawn) / FRAMES;
        state.counters["drawn_whole"] = static_cast<double>(whole) / FRAMES;
        state.counters["drawn_area"] = area;
        state.counters["cores_every_frame"] = idle(false, drawn, whole, area);
    }
}

/// A game waiting for an answer: its trial's answers are on show.
inline void IdleGame(benchmark::State& state, const char* scene) {
    IdleCores(state, scene,
              [] { return WendraGame::GameModule::FindModule<WendraGame::BaseTrialGame>()->HasIngameItems(); });
}

inline void IdleOptions(benchmark::internal::Benchmark* run) {
    run->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}
