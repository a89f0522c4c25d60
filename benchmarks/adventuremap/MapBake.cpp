#include "OpenMap.h"
#include "adventuremap/AdventureMap.h"
#include "adventuremap/MapPaths.h"
#include "engine/navigation/NavMeshSurface.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace WendraGame {
namespace {

void ReportTiles(benchmark::State& state, const NavMeshSurface& surface) {
    state.counters["tiles_baked"] = surface.LastTilesBaked();
    state.counters["tiles_reused"] = surface.LastTilesReused();
    state.counters["last_bake_ms"] = surface.LastBakeMilliseconds();
}

/// A blocking bake of the navigation around the figure on the first map, where nothing changed since the last.
void MeadowBake(benchmark::State& state) {
    if (!OpenMeadow()) return state.SkipWithError("The map did not open");
    MapPathManager& paths = *AdventureMap::Instance()->PathManager();
    for (auto _ : state)
        paths.BakeNavMesh(false);
    ReportTiles(state, *paths.navMeshSurf);
}
BENCHMARK(MeadowBake)->Unit(benchmark::kMillisecond);

/// A blocking bake of every tile around the figure, as the first bake of a map that no tile of was baked before: the
/// cells' height grows by a hair at each bake, repetitions included, so no tile is taken from an earlier one.
void MeadowBakeAfresh(benchmark::State& state) {
    if (!OpenMeadow()) return state.SkipWithError("The map did not open");
    MapPathManager& paths = *AdventureMap::Instance()->PathManager();
    NavMeshSurface& surface = *paths.navMeshSurf;
    for (auto _ : state) {
        surface.cellHeight = std::nextafter(surface.cellHeight, 1.0f);
        paths.BakeNavMesh(false);
    }
    ReportTiles(state, surface);
}
BENCHMARK(MeadowBakeAfresh)->Unit(benchmark::kMillisecond);

}
}
