#include "../ingame/GameFrame.h"
#include "OpenMap.h"
#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/spawns/RandomSpawns.h"

#include <benchmark/benchmark.h>

#include <array>

namespace WendraGame {
namespace {

/// A map of the adventure, with the portal where the figure comes in and the node its first path leads to, and the
/// first gate of its quest region, reached by the path from `towardsGate`.
struct BenchMap {
    const char* name;
    const char* scene;
    int32_t entrance;
    int32_t wayIn;
    int32_t gate;
    int32_t towardsGate;
};

constexpr std::array MAPS{
    BenchMap{"Meadow", "MapMeadow", 1001, 1002, 1011, 1004},
    BenchMap{"Forest", "MapForest", 2001, 2002, 2010, 2005},
    BenchMap{"Shore", "MapShore", 3001, 3002, 3009, 3002},
    BenchMap{"Cabin", "MapCabin", 4001, 4002, 4007, 4002},
};

/// The figure a few steps into the map from the portal it comes in by, as each run begins, so that repeated runs draw
/// the same frames; not on the portal itself, which would take it to another map.
void WarpToEntrance(const BenchMap& bench) {
    MapPathManager& paths = *AdventureMap::Instance()->GetComponent<MapPathManager>();
    AvatarNavigator::Instance()->StopNavigating();
    AvatarNavigator::Instance()->Warp(paths.GetPathBetween(bench.entrance, bench.wayIn)->GetPathPoint(0.15f), true,
                                      false);
}

/// A whole frame at 1280x720 of the map as it opens, the figure standing still by its entrance.
void RestFrame(benchmark::State& state, const BenchMap& bench) {
    Harness* const opened = OpenMap(bench.scene);
    if (!opened) return state.SkipWithError("The map did not open");
    WarpToEntrance(bench);
    opened->Run(2);
    MeasureFrames(state, *opened);
}

/// A whole frame at 1280x720 of the map, with the figure walking from its entrance towards its last level node.
void WalkFrame(benchmark::State& state, const BenchMap& bench) {
    Harness* const opened = OpenMap(bench.scene);
    if (!opened) return state.SkipWithError("The map did not open");
    WarpToEntrance(bench);
    opened->Run(1);
    const std::vector<Ref<MapLevelNode>> nodes = FindComponents<MapLevelNode>();
    if (!nodes.empty()) AvatarNavigator::Instance()->NavigateTo(nodes.back()->transform->Position());
    MeasureFrames(state, *opened);
}

/// The same frame by the quest region's gate: before its quest begins (0), and with the quest under way (1), its
/// giver talking-mark, its keys, its lock and the guide arrows all about.
void QuestFrame(benchmark::State& state, const BenchMap& bench) {
    Harness* const opened = OpenMap(bench.scene);
    if (!opened) return state.SkipWithError("The map did not open");
    Harness& harness = *opened;
    AdventureMap& map = *AdventureMap::Instance();
    const Ref<IdentifiableMapObject> gate = map.FindMapObjectByID(bench.gate);
    MapPathManager& paths = *map.GetComponent<MapPathManager>();
    AvatarNavigator::Instance()->StopNavigating();
    AvatarNavigator::Instance()->Warp(paths.GetPathBetween(bench.towardsGate, bench.gate)->GetPathPoint(0.7f), true,
                                      false);
    harness.Run(3);
    if (state.range(0) == 1) {
        QuestState& quests = AdventureState::Instance()->GetQuestState();
        if (!quests.ActiveQuest()) gate->GetComponent<MapRandomNode>()->OnActivate();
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
}

/// Each map in turn, in the order a child comes to them: MeadowFrame, MeadowRestFrame, MeadowQuestFrame/0 and /1,
/// then the same for the forest, the shore and the cabin.
const bool REGISTERED = [] {
    for (const BenchMap& bench : MAPS) {
        const auto frames = [&bench](const char* kind, void (*measure)(benchmark::State&, const BenchMap&)) {
            return benchmark::RegisterBenchmark((std::string(bench.name) + kind).c_str(),
                                                [&bench, measure](benchmark::State& state) { measure(state, bench); })
                ->Iterations(200)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        };
        frames("Frame", WalkFrame);
        frames("RestFrame", RestFrame);
        frames("QuestFrame", QuestFrame)->Arg(0)->Arg(1);
    }
    return true;
}();

}
}
