#include "adventuremap/AdventureMap.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapPaths.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// A blocking bake of the navigation around the figure on the first map.
void MeadowBake(benchmark::State& state) {
    Harness harness;
    harness.StartScene("AdventureMapLevelSelector");
    if (!harness.RunUntil([] { return AdventureMap::HasInstance() && AvatarNavigator::HasInstance(); }))
        return state.SkipWithError("The map did not open");
    harness.Run(1);
    MapPathManager& paths = *AdventureMap::Instance()->GetComponent<MapPathManager>();
    for (auto _ : state)
        paths.BakeNavMesh(false);
}
BENCHMARK(MeadowBake)->Unit(benchmark::kMillisecond);

}
}
