#include "GameFrame.h"
#include "ingame/games/temple/TempleGame.h"

BENCHMARK_CAPTURE(GameFrame, Temple, "TempleGame")->Apply(GameFrameOptions);

/// The level's opening, from the scene's start: the floor's tiles rise to their places and sink away in a wave.
BENCHMARK_CAPTURE(GameFrameWhen, TempleOpening, "TempleGame", [] { return true; })->Apply(GameFrameOptions);

namespace {

/// During a trial, the floor's change that follows a right answer: stones rise to their places and sink away in a wave
/// from the figure.
void TempleFloorChange(benchmark::State& state) {
    using namespace WendraGame;
    Harness& harness = StartBenchmarkScene("TempleGame");
    if (!harness.RunUntil([] { return GameModule::FindModule<BaseTrialGame>()->HasIngameItems(); }))
        return state.SkipWithError("No trial began");
    harness.Run(3);
    const Ref<templegame::TempleGame> game = GameModule::FindModule<templegame::TempleGame>();
    game->StartRoutine(game->AnimateFloorTiles(0));
    MeasureFrames(state, harness);
}
BENCHMARK(TempleFloorChange)->Apply(GameFrameOptions);

}
