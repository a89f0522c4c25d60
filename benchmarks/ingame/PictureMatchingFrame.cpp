#include "engine/render/Rendering.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// A whole frame at 1280x720, with seven cards on the board.
void PictureMatchingFrame(benchmark::State& state) {
    Harness harness;
    harness.StartScene("PictureMatchingGame");
    if (!harness.RunUntil([] { return static_cast<bool>(SceneObject::Find("Card")); }))
        return state.SkipWithError("No cards were dealt");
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

// A fixed count, since the game can be started only once in a process.
BENCHMARK(PictureMatchingFrame)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}
}
