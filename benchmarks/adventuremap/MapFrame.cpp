#include "OpenMap.h"
#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/spawns/RandomSpawns.h"
#include "engine/render/Rendering.h"
#include "support/ProcessTime.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// Draws the frames of the benchmark, with every thread's processor time per frame and the machine's load as counters.
void MeasureFrames(benchmark::State& state, Harness& harness) {
    Rendering::DrawFrame();
    Rendering::Present();
    const double load = LoadAverage();
    const double start = ProcessCpuSeconds();
    for (auto _ : state) {
        harness.Step();
        Rendering::DrawFrame();
        Rendering::Present();
    }
    state.counters["process_cpu_ms"] = (ProcessCpuSeconds() - start) * 1000 / static_cast<double>(state.iterations());
    state.counters["load"] = (load + LoadAverage()) / 2;
}

/// A whole frame at 1280x720 of the first map, with the figure walking towards its first level node.
void MeadowFrame(benchmark::State& state) {
    Harness* const opened = OpenMeadow();
    if (!opened) return state.SkipWithError("The map did not open");
    Harness& harness = *opened;
    harness.Run(1);
    const std::vector<Ref<MapLevelNode>> nodes = FindComponents<MapLevelNode>();
    if (!nodes.empty()) AvatarNavigator::Instance()->NavigateTo(nodes.back()->transform->Position());
    MeasureFrames(state, harness);
    state.counters["draw_calls"] = Rendering::Statistics().drawCalls;
    state.counters["triangles"] = Rendering::Statistics().triangles;
}
BENCHMARK(MeadowFrame)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same frame by the quest region's gate: before its quest begins (0), and with the quest under way (1), its
/// giver talking-mark, its keys, its lock and the guide arrows all about.
void MeadowQuestFrame(benchmark::State& state) {
    Harness* const opened = OpenMeadow();
    if (!opened) return state.SkipWithError("The map did not open");
    Harness& harness = *opened;
    harness.Run(1);
    AdventureMap& map = *AdventureMap::Instance();
    const Ref<IdentifiableMapObject> gate = map.FindMapObjectByID(1011);
    MapPathManager& paths = *map.GetComponent<MapPathManager>();
    AvatarNavigator::Instance()->Warp(paths.GetPathBetween(1004, 1011)->GetPathPoint(0.7f), true, false);
    harness.Run(3);
    if (state.range(0) == 1) {
        QuestState& quests = AdventureState::Instance()->GetQuestState();
        gate->GetComponent<MapRandomNode>()->OnActivate();
        QuestState::Quest* quest = quests.ActiveQuest();
        if (!quest) return state.SkipWithError("No quest began");
        quest->SetCurrentPhase(QuestPhase::InProgress);
        for (const int32_t place : quest->keyLocations)
            map.FindMapObjectByID(place)->GetComponent<MapRandomNode>()->OnActivate();
        map.FindMapObjectByID(quest->endGateNodeID)->GetComponent<MapRandomNode>()->OnActivate();
        harness.Run(2);
    }
    AvatarNavigator::Instance()->NavigateTo(gate->transform->Position());
    MeasureFrames(state, harness);
    state.counters["draw_calls"] = Rendering::Statistics().drawCalls;
}
BENCHMARK(MeadowQuestFrame)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
}
}
