#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapPaths.h"
#include "engine/render/Rendering.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// A whole frame at 1280x720 of the first map, with the figure walking towards its first level node.
void MeadowFrame(benchmark::State& state) {
    Harness harness;
    harness.StartScene("AdventureMapLevelSelector");
    if (!harness.RunUntil([] {
            return AdventureMapLevelSelector::HasInstance() && AdventureMap::HasInstance() &&
                   AdventureMapLevelSelector::Instance()->EnableInputs();
        }))
        return state.SkipWithError("The map did not open");
    harness.Run(2);
    const std::vector<Ref<MapLevelNode>> nodes = FindComponents<MapLevelNode>();
    if (!nodes.empty()) AvatarNavigator::Instance()->NavigateTo(nodes.back()->transform->Position());
    Rendering::DrawFrame();
    Rendering::Present();
    for (auto _ : state) {
        harness.Step();
        Rendering::DrawFrame();
        Rendering::Present();
    }
    state.counters["draw_calls"] = Rendering::Statistics().drawCalls;
}
BENCHMARK(MeadowFrame)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
}
}
