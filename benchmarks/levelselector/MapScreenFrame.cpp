#include "../ingame/GameFrame.h"
#include "engine/base/Random.h"
#include "levelselector/map/MapScreen.h"
#include "shell/GameConstants.h"

namespace WendraGame {
namespace {

/// A whole frame at 1280x720 of the paper map on the table, the map of the editions without the adventure, once it
/// waits for the child's tap.
void MapScreenFrame(benchmark::State& state) {
    Harness harness;
    // The same batch of levels, laid out the same, in every run.
    Random::Seed(7);
    GameConstants::SelectEdition(GameID::Pimora);
    harness.StartScene("MapScreen");
    if (!harness.RunUntil([] { return MapScreen::Instance() && MapScreen::Instance()->EnableInputs(); }, 60))
        return state.SkipWithError("The map did not open");
    harness.Run(2);
    MeasureFrames(state, harness);
}
BENCHMARK(MapScreenFrame)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}
}
