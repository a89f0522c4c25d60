#include "GameFrame.h"
#include "engine/scene/Transform.h"
#include "ingame/games/temple/TempleGame.h"
#include "ingame/games/temple/TempleSymbols.h"

BENCHMARK_CAPTURE(GameFrame, Temple, "TempleGame")->Apply(GameFrameOptions);

/// The level's opening, from the scene's start: the floor's tiles rise to their places and sink away in a wave.
BENCHMARK_CAPTURE(GameFrameWhen, TempleOpening, "TempleGame", [] { return true; })->Apply(GameFrameOptions);

namespace {

/// The temple three seconds into its first trial; empty, with the benchmark's error set, when no trial began.
WendraGame::Ref<WendraGame::templegame::TempleGame> StartTrial(benchmark::State& state, WendraGame::Harness& harness) {
    using namespace WendraGame;
    if (!harness.RunUntil([] { return GameModule::FindModule<BaseTrialGame>()->HasIngameItems(); })) {
        state.SkipWithError("No trial began");
        return {};
    }
    harness.Run(3);
    return GameModule::FindModule<templegame::TempleGame>();
}

/// During a trial, the floor's change that follows a right answer: stones rise to their places and sink away in a wave
/// from the figure.
void TempleFloorChange(benchmark::State& state) {
    using namespace WendraGame;
    Harness& harness = StartBenchmarkScene("TempleGame");
    const Ref<templegame::TempleGame> game = StartTrial(state, harness);
    if (!game) return;
    game->StartRoutine(game->AnimateFloorTiles(0));
    MeasureFrames(state, harness);
}
BENCHMARK(TempleFloorChange)->Apply(GameFrameOptions);

/// The frames after an answer, from the tap on a symbol: the coloured light on its stone fades, the avatar turns to it,
/// and after a right one jumps there while the floor changes, after a wrong one steps towards it and back as it sinks.
void TempleAnswer(benchmark::State& state, bool right) {
    using namespace WendraGame;
    Harness& harness = StartBenchmarkScene("TempleGame");
    const Ref<templegame::TempleGame> game = StartTrial(state, harness);
    if (!game) return;
    if (game->TrialSymbols().empty() || !game->TrialSymbols().front()) return state.SkipWithError("No symbol shown");
    const Ref<templegame::TempleTrialObject> symbol = game->TrialSymbols().front();
    const Ref<templegame::TempleTile> tile = symbol->Tile();
    const Vec3 at = tile ? tile->transform->Position() : symbol->transform->Position();
    if (right)
        game->PlayCorrectAnswerAnim(symbol, at);
    else
        game->PlayWrongAnswerAnim(symbol, at, tile);
    MeasureFrames(state, harness);
}
BENCHMARK_CAPTURE(TempleAnswer, Right, true)->Apply(GameFrameOptions);
BENCHMARK_CAPTURE(TempleAnswer, Wrong, false)->Apply(GameFrameOptions);

/// Only the first 80 frames after the tap: the light on the stone fades over 1.2 s.
void WhileTheLightFades(benchmark::internal::Benchmark* run) {
    run->Iterations(80)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK_CAPTURE(TempleAnswer, RightFade, true)->Apply(WhileTheLightFades);
BENCHMARK_CAPTURE(TempleAnswer, WrongFade, false)->Apply(WhileTheLightFades);

}
