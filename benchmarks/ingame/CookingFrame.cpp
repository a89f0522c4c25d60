#include "engine/render/Rendering.h"
#include "ingame/games/cooking/CookingGame.h"
#include "support/Harness.h"
#include "ui/conversation/ConversationSystem.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// Starts the kitchen's test level and closes the cook's introduction; false when no step begins.
bool StartKitchen(Harness& harness) {
    harness.StartScene("CookingGame");
    return harness.RunUntil([] {
        if (ConversationSystem::HasInstance() && ConversationSystem::Instance()->Enabled())
            ConversationSystem::Instance()->CloseConversation();
        const Ref<cookinggame::CookingGame> game = GameModule::FindModule<cookinggame::CookingGame>();
        return game && !game->trialItems.empty();
    });
}

/// A whole frame at 1280x720 while the child chooses the first step's ingredients.
void CookingFrame(benchmark::State& state) {
    Harness harness;
    if (!StartKitchen(harness)) return state.SkipWithError("No step began");
    harness.Run(1);
    Rendering::DrawFrame();
    Rendering::Present();
    for (auto _ : state) {
        harness.Step();
        Rendering::DrawFrame();
        Rendering::Present();
    }
    state.counters["draw_calls"] = Rendering::Statistics().drawCalls;
}
BENCHMARK(CookingFrame)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}
}
