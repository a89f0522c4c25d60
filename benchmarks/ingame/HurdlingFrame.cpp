#include "GameFrame.h"
#include "ingame/games/hurdling/HurdlingGame.h"

BENCHMARK_CAPTURE(GameFrame, Hurdling, "HurdlingGame")->Apply(GameFrameOptions);

namespace {

/// The race at full speed after the first trial ran out unanswered: the child's figure runs into its hurdle and on, and
/// the camera follows the four runners past the stands, the trees and the next hurdles, which move on every frame.
void HurdlingRace(benchmark::State& state) {
    using namespace WendraGame;
    Harness& harness = StartBenchmarkScene("HurdlingGame");
    if (!harness.RunUntil([] { return GameModule::FindModule<BaseTrialGame>()->HasIngameItems(); }))
        return state.SkipWithError("No trial began");
    const auto racing = [] {
        const Ref<HurdlingGame> race = GameModule::FindModule<HurdlingGame>();
        return race->raceState == RaceState::Running && race->currentBulletTime >= 0.99f;
    };
    if (!harness.RunUntil(racing)) return state.SkipWithError("The race did not run on after the trial");
    MeasureFrames(state, harness);
    if (!racing()) state.SkipWithError("The race slowed for the next trial before the last frame");
}
BENCHMARK(HurdlingRace)->Apply(GameFrameOptions);

}
