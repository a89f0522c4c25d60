/*
 * Measures what player avatars cost, both to animate and draw as a running group and to create and
 * destroy one at a time. Both benchmarks set up a harness and a player session first and keep
 * first-use work out of the timed loop.
 */
#include "avatar/PlayerAvatar.h"
#include "engine/animation/Animator.h"
#include "engine/render/Rendering.h"
#include "support/game/PlayerFixture.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// Whole frames at 1280x720, with that many running figures half as high as the screen.
void RunningAvatars(benchmark::State& state) {
    Harness harness;
    PlayerSession session;
    harness.StartSceneText("- {name: Camera, position: [0, 0.5, -10], Camera: {orthographic: true}}");
    for (int i = 0; i < state.range(0); i++) {
        const Ref<SceneObject> figure = Instantiate("Avatar/PlayerAvatar");
        // Six figures are centred on the screen, from x = -1.45 for the first to 5 * 0.58 - 1.45 =
        // 1.45 for the last.
        figure->transform->SetPosition({i * 0.58f - 1.45f, 0, 0});
        figure->GetComponent<PlayerAvatar>()->GetAnimator()->SetFloat("Speed", 1);
    }
    const auto frame = [&] {
        harness.Step();
        Rendering::DrawFrame();
        Rendering::Present();
    };
    // Shaders are compiled on first use.
    frame();
    for (auto _ : state)
        frame();
    state.counters["draw_calls"] = Rendering::Statistics().drawCalls;
    state.counters["triangles"] = Rendering::Statistics().triangles;
}
// No figures at all gives the cost of the empty frame, to subtract from the others.
BENCHMARK(RunningAvatars)->Arg(0)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BuildAndDressAnAvatar(benchmark::State& state) {
    Harness harness;
    PlayerSession session;
    // One avatar is built and destroyed untimed, so that what only the first one loads is not
    // counted.
    DestroyNow(Instantiate("Avatar/PlayerAvatar"));
    for (auto _ : state) {
        DestroyNow(Instantiate("Avatar/PlayerAvatar"));
        harness.Step();
    }
}
BENCHMARK(BuildAndDressAnAvatar)->Unit(benchmark::kMillisecond);

}
}
