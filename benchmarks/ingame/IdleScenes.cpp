// Every game's test level and every screen around the levels, each left alone for 20 seconds once it waits for the
// child: how much of a core it takes, paced as the window's loop paces. Each screen runs in a process of its own, so
// no game sees what an earlier one left behind, and "EveryGameIsMeasured" fails when a game is missing from the table.
#include "IdleCpu.h"
#include "IdleScreens.h"
#include "content/games/GameDescriptor.h"
#include "support/TemporaryHome.h"

#include <algorithm>
#include <set>

namespace WendraGame {
namespace {

/// What the child process sends back.
struct Outcome {
    bool ready = false;
    int errors = 0;
    double readySeconds = 0;
    IdleFigures figures;
};

Outcome MeasureHere(const IdleScreen& screen) {
    const TemporaryHome home;
    Outcome outcome;
    const int listener = Log::AddListener([&](const LogEntry& entry) {
        outcome.errors += entry.type == LogType::Error || entry.type == LogType::Exception;
    });
    {
        Harness harness;
        harness.AllowError("");
        if (screen.prepare) screen.prepare();
        harness.StartScene(screen.scene);
        const double start = Time::realTime;
        outcome.ready = !screen.ready || harness.RunUntil(screen.ready, 60);
        outcome.readySeconds = Time::realTime - start;
        if (outcome.ready) {
            harness.Run(2);
            outcome.figures = IdleFor20Seconds(harness, true);
        }
    }
    Log::RemoveListener(listener);
    return outcome;
}

void IdleScene(benchmark::State& state, const IdleScreen& screen) {
    for (auto _ : state) {
        const double loadBefore = LoadAverage();
        Outcome outcome;
        if (!MeasureApart<Outcome>([&] { return MeasureHere(screen); }, outcome))
            return state.SkipWithError("The screen's process failed");
        if (!outcome.ready) return state.SkipWithError("The screen never waited for the child");
        ReportIdle(state, outcome.figures);
        state.counters["errors"] = outcome.errors;
        state.counters["ready_s"] = outcome.readySeconds;
        state.counters["load"] = (loadBefore + LoadAverage()) / 2;
    }
}

void EveryGameIsMeasured(benchmark::State& state) {
    std::set<std::string> measured;
    for (const IdleScreen& screen : IdleScreens())
        measured.insert(screen.scene);
    std::string missing = GameDescriptors::All().empty() ? " (no game is registered)" : "";
    for (const GameDescriptor& game : GameDescriptors::All())
        for (const GameKind& kind : game.kinds)
            if (!measured.contains(EnumName(kind.scene))) missing += " " + EnumName(kind.scene);
    for (auto _ : state)
        if (!missing.empty()) state.SkipWithError(("Not measured:" + missing).c_str());
}

[[maybe_unused]] const bool registered = [] {
    benchmark::RegisterBenchmark("EveryGameIsMeasured", EveryGameIsMeasured)->Iterations(1);
    for (const IdleScreen& screen : IdleScreens())
        benchmark::RegisterBenchmark(("Idle/" + screen.Name()).c_str(), [&screen](benchmark::State& state) {
            IdleScene(state, screen);
        })->Apply(IdleOptions);
    return true;
}();

}
}
