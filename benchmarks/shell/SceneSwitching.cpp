// How long a child waits between tapping and seeing the next screen: from the switch's call to the first frame drawn
// in the new scene without the loading spinner. Each frame counts as at least 1/60 s, as on a display that shows sixty
// pictures a second.
#include "core/run/Game.h"
#include "engine/Engine.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Scenes.h"
#include "player/PlayerHandler.h"
#include "shell/FullScreenLoadAnim.h"
#include "shell/GameConstants.h"
#include "shell/Tolvani.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace WendraGame {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double DISPLAY_FRAME_SECONDS = 1.0 / 60;

Harness& Runtime() {
    static Harness& harness = *[] {
        auto* runtime = new Harness;
        GameConstants::SelectEdition(GameID::Pimora);
        runtime->StartSceneText("[{TolvaniInitializer: {}}]");
        PlayerHandler::SetTestPlayer();
        return runtime;
    }();
    return harness;
}

/// One frame as the window would show it; its length in seconds. As in a window, the frame that replaces the scene
/// is not drawn.
double DrawnFrame() {
    const auto start = Clock::now();
    const Ref<Scene> before = Scenes::Active();
    Engine::Step();
    if (Scenes::Active() == before) {
        Rendering::DrawFrame();
        Rendering::Present();
    }
    return std::max(std::chrono::duration<double>(Clock::now() - start).count(), DISPLAY_FRAME_SECONDS);
}

/// A trial game keeps the loading picture until its background has loaded, and then takes its spinner away while the
/// picture fades out.
bool StillLoading() {
    const Ref<SceneObject> overlay = Tolvani::TolvaniInstance()->GetLoadingAnimation()->sceneObject;
    return Game::IsLoadingNextModule() || (overlay->ActiveInHierarchy() && overlay->FindChild("Spinner")->ActiveSelf());
}

double Switch(SceneName scene) {
    double seconds = 0;
    Game::Instance()->ActivateModule(scene, true);
    while (StillLoading())
        seconds += DrawnFrame();
    return seconds + DrawnFrame();
}

void SceneSwitch(benchmark::State& state, SceneName from, SceneName to) {
    Harness& harness = Runtime();
    harness.AllowError(""); // the games' own errors are for their tests; here only the time counts
    double longest = 0;
    for (auto _ : state) {
        Switch(from);
        for (int frame = 0; frame < 60; frame++)
            DrawnFrame();
        const double seconds = Switch(to);
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["longest_ms"] = longest * 1000;
}

constexpr SceneName SELECTOR = SceneName::DeskLevelSelector;

void SwitchOptions(benchmark::internal::Benchmark* run) {
    run->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(SceneSwitch, PlayerSelectorToDesk, SceneName::PlayerSelector, SELECTOR)->Apply(SwitchOptions);
BENCHMARK_CAPTURE(SceneSwitch, DeskToBalloon, SELECTOR, SceneName::BalloonGame)->Apply(SwitchOptions);
BENCHMARK_CAPTURE(SceneSwitch, DeskToClassic, SELECTOR, SceneName::ClassicGame)->Apply(SwitchOptions);
BENCHMARK_CAPTURE(SceneSwitch, DeskToLadder, SELECTOR, SceneName::LadderGame)->Apply(SwitchOptions);
BENCHMARK_CAPTURE(SceneSwitch, DeskToPictureMatching, SELECTOR, SceneName::PictureMatchingGame)->Apply(SwitchOptions);
BENCHMARK_CAPTURE(SceneSwitch, DeskToWriting, SELECTOR, SceneName::BaseWritingGame)->Apply(SwitchOptions);
BENCHMARK_CAPTURE(SceneSwitch, BalloonToRewards, SceneName::BalloonGame, SceneName::RewardScreen)->Apply(SwitchOptions);
BENCHMARK_CAPTURE(SceneSwitch, RewardsToDesk, SceneName::RewardScreen, SELECTOR)->Apply(SwitchOptions);
BENCHMARK_CAPTURE(SceneSwitch, LadderToDesk, SceneName::LadderGame, SELECTOR)->Apply(SwitchOptions);

}
}
