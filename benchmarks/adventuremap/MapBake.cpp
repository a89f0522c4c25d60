#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapPaths.h"
#include "core/run/Game.h"
#include "player/PlayerHandler.h"
#include "shell/startup/TolvaniInitializer.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// The first map, opened once as the program opens it: a program starts only once in a process.
bool OpenMeadow() {
    static const bool opened = [] {
        auto* harness = new Harness;
        GameConstants::SelectEdition(GameID::Pimora);
        harness->StartSceneText("[{TolvaniInitializer: {}}]");
        PlayerHandler::SetTestPlayer();
        Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
        const bool open = harness->RunUntil([] {
            return AdventureMapLevelSelector::HasInstance() && AdventureMap::HasInstance() &&
                   AvatarNavigator::HasInstance() && AdventureMapLevelSelector::Instance()->EnableInputs();
        });
        harness->Run(1);
        return open;
    }();
    return opened;
}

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
