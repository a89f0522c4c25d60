#include "OpenMap.h"
#include "adventuremap/AdventureMap.h"
#include "adventuremap/MapPaths.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// A blocking bake of the navigation around the figure on the first map.
void MeadowBake(benchmark::State& state) {
    if (!OpenMeadow()) return state.SkipWithError("The map did not open");
    MapPathManager& paths = *AdventureMap::Instance()->PathManager();
    for (auto _ : state)
        paths.BakeNavMesh(false);
}
BENCHMARK(MeadowBake)->Unit(benchmark::kMillisecond);

}
}
