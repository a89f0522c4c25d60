/*
 * Times the player selector with 200 saved players: first opening it from disk, then gliding along
 * its strip. Both benchmarks share one harness and its saved players, so the set-up is paid for
 * once.
 */
#include "engine/render/Rendering.h"
#include "engine/scene/Scenes.h"
#include "player/records/PlayerDataSaver.h"
#include "shell/GameConstants.h"
#include "support/game/PlayerFixture.h"
#include "ui/front/selector/PlayerSelector.h"
#include "ui/front/selector/PlayerStrip.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

constexpr int PLAYERS = 200;

Harness& School() {
    // Made on the first call and never deleted, so the players stay saved for whichever benchmark
    // runs next.
    static Harness& harness = *[] {
        auto* school = new Harness;
        GameConstants::SelectEdition(GameID::Pimora);
        school->StartSceneText("[{TolvaniInitializer: {}}]");
        for (int i = 0; i < PLAYERS; ++i)
            CreateSavedPlayer("Pupil" + std::to_string(i), -100 - i);
        return school;
    }();
    return harness;
}

PlayerStrip& OpenSelector(Harness& harness, int playersShown) {
    harness.StartScene("PlayerSelector");
    PlayerStrip& strip = *GameModule::FindModule<PlayerSelector>()->strip;
    // Entries join the strip over several frames, so the scene is stepped until enough are there.
    while (strip.AddedCount() < playersShown)
        harness.Step();
    return strip;
}

/// From the files on disk to a drawn screen on which every place in view is taken.
void OpenSelectorOf200(benchmark::State& state) {
    Harness& harness = School();
    for (auto _ : state) {
        state.PauseTiming();
        harness.StartSceneText("[]");
        // Drops what the last pass loaded, so that the timed part has to read the players again.
        ForgetPlayersAndUsers();
        PlayerDataSaver::CreateInstance();
        state.ResumeTiming();
        OpenSelector(harness, 4);
        benchmark::DoNotOptimize(Rendering::Screenshot());
    }
}
BENCHMARK(OpenSelectorOf200)->Unit(benchmark::kMillisecond)->UseRealTime();

/// One frame of a glide along the strip; with 1, drawn and read back as well.
void ScrollSelectorOf200(benchmark::State& state) {
    Harness& harness = School();
    PlayerStrip& strip = OpenSelector(harness, PLAYERS);
    int frame = 0;
    for (auto _ : state) {
        // Picks a new target every 20 frames: frame 1 heads for entry 2, frame 21 for entry 4, and
        // frame 1981 wraps round to entry 0.
        if (++frame % 20 == 1) strip.ScrollTo(strip.VisibleEntries()[(frame / 10 + 2) % PLAYERS]);
        harness.Step();
        if (state.range(0)) benchmark::DoNotOptimize(Rendering::Screenshot());
    }
}
BENCHMARK(ScrollSelectorOf200)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}

}
