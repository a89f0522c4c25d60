// How much of the machine a screen takes while nobody touches it. A game can be started only once in a process: each
// of the older programs measures one screen, and IdleScenes.cpp runs every screen in a child process of its own.
#pragma once

#include "engine/platform/Screen.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Rendering.h"
#include "engine/routine/Time.h"
#include "ingame/GameHandler.h"
#include "ingame/level/BaseTrialGame.h"
#include "support/Harness.h"
#include "support/ProcessTime.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>

/// Runs `measure` in a child process of its own, as a game can be started only once in a process, and passes back
/// what it found, which must be plain bytes; false when the child did not report.
template <class Outcome>
bool MeasureApart(const std::function<Outcome()>& measure, Outcome& outcome) {
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipeEnds[0]);
        const Outcome measured = measure();
        const bool written = write(pipeEnds[1], &measured, sizeof measured) == sizeof measured;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    const bool received = read(pipeEnds[0], &outcome, sizeof outcome) == sizeof outcome;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// For each of the benchmark's runs, `measure` in a process of its own (MeasureApart); `report` sets the counters from
/// what it found, or the benchmark's error, and says whether the runs go on. The machine's load meanwhile is a counter
/// too.
template <class Outcome>
void MeasureEachRunApart(benchmark::State& state, const std::function<Outcome()>& measure,
                         const std::function<bool(const Outcome&)>& report) {
    for (auto _ : state) {
        const double loadBefore = WendraGame::LoadAverage();
        Outcome outcome;
        if (!MeasureApart<Outcome>(measure, outcome)) return state.SkipWithError("The screen's process failed");
        if (!report(outcome)) return;
        state.counters["load"] = (loadBefore + WendraGame::LoadAverage()) / 2;
    }
}

/// Counts into `count` the errors and exceptions logged while it lives.
class LoggedErrors {
public:
    explicit LoggedErrors(int& count)
        : listener(WendraGame::Log::AddListener([&count](const WendraGame::LogEntry& entry) {
              count += entry.type == WendraGame::LogType::Error || entry.type == WendraGame::LogType::Exception;
          })) {}
    ~LoggedErrors() { WendraGame::Log::RemoveListener(listener); }
    LoggedErrors(const LoggedErrors&) = delete;

private:
    int listener;
};

/// What 20 seconds at 60 frames a second with no input took: the processor time (the rasteriser's threads included)
/// over the 20 seconds, the share of frames drawn, of those drawn the share drawn over the whole screen, and the share
/// of the screen drawn a frame, on average over all frames.
struct IdleFigures {
    double cores = 0;
    /// Of them, the main thread's.
    double mainCores = 0;
    double drawn = 0;
    double drawnWhole = 0;
    double drawnArea = 0;
};

/// Runs the harness's scene for 20 seconds with no input. Paced, frames are drawn as the window's loop draws them
/// (frames that would show nothing new left out, the others drawn only where they changed); otherwise every frame is
/// drawn whole, as before the pacing. A second drawn so before is not measured: a window has drawn the screen since it
/// opened, so its pictures are made and the rasteriser's programs for it compiled long before it comes to rest, where
/// the first frames drawn here would make them (a fifth of a second of processor time and more).
/// Called where the 20 seconds measured begin, and never inlined, so that a profiler can be told to count from there
/// (valgrind's `--zero-before='*IdleMeasureStarts*'`).
[[gnu::noinline]] inline void IdleMeasureStarts() {
    asm volatile("");
}
inline IdleFigures IdleFor20Seconds(WendraGame::Harness& harness, bool paced) {
    using namespace WendraGame;
    constexpr int SETTLING_FRAMES = 60;
    constexpr int FRAMES = 20 * 60;
    const double screen = static_cast<double>(Screen::Width()) * Screen::Height();
    FramePacer pacer;
    int drawn = 0;
    int whole = 0;
    double area = 0;
    double start = 0;
    double mainStart = 0;
    for (int frame = -SETTLING_FRAMES; frame < FRAMES; frame++) {
        if (frame == 0) {
            IdleMeasureStarts();
            start = ProcessCpuSeconds();
            mainStart = ThreadCpuSeconds();
        }
        harness.Step();
        if (paced && !pacer.ShouldDraw(Time::realTime)) continue;
        Rendering::DrawFrame(paced ? pacer.ChangedAreas() : std::span<const Rect>{});
        Rendering::Present();
        if (paced) pacer.Drawn(Time::realTime);
        if (frame < 0) continue;
        drawn++;
        whole += !paced || pacer.ChangedAreas().empty();
        double part = paced && !pacer.ChangedAreas().empty() ? 0 : screen;
        for (const Rect& changed : paced ? pacer.ChangedAreas() : std::span<const Rect>{})
            part += static_cast<double>(changed.width) * changed.height;
        area += part / screen / FRAMES;
    }
    return {.cores = (ProcessCpuSeconds() - start) / (FRAMES / 60.0),
            .mainCores = (ThreadCpuSeconds() - mainStart) / (FRAMES / 60.0),
            .drawn = static_cast<double>(drawn) / FRAMES,
            .drawnWhole = static_cast<double>(whole) / FRAMES,
            .drawnArea = area};
}

inline void ReportIdle(benchmark::State& state, const IdleFigures& figures) {
    state.counters["cores"] = figures.cores;
    state.counters["main_cores"] = figures.mainCores;
    state.counters["drawn"] = figures.drawn;
    state.counters["drawn_whole"] = figures.drawnWhole;
    state.counters["drawn_area"] = figures.drawnArea;
}

/// 20 seconds with no input once `ready` holds and two more seconds have passed, paced ("cores" and the shares of
/// `IdleFigures`); then 20 more with every frame drawn whole ("cores_every_frame").
inline void IdleCores(benchmark::State& state, const char* scene, const std::function<bool()>& ready = {}) {
    using namespace WendraGame;
    Harness harness;
    harness.StartScene(scene);
    if (ready && !harness.RunUntil(ready)) return state.SkipWithError("The screen never became ready");
    harness.Run(2);
    for (auto _ : state) {
        ReportIdle(state, IdleFor20Seconds(harness, true));
        state.counters["cores_every_frame"] = IdleFor20Seconds(harness, false).cores;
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
