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
    const LoggedErrors errors(outcome.errors);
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
    return outcome;
}

void IdleScene(benchmark::State& state, const IdleScreen& screen) {
    MeasureEachRunApart<Outcome>(
        state, [&] { return MeasureHere(screen); },
        [&](const Outcome& outcome) {
            if (!outcome.ready) {
                state.SkipWithError("The screen never waited for the child");
                return false;
            }
            ReportIdle(state, outcome.figures);
            state.counters["errors"] = outcome.errors;
            state.counters["ready_s"] = outcome.readySeconds;
            return true;
        });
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
