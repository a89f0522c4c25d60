/*
 * Times RebindOutputs on one player, with the timeline and rules built beforehand and used again
 * on every pass.
 */
#include "engine/animation/TimelinePlayer.h"
#include "engine/scene/SceneObject.h"
#include "engine/timelinebinding/OutputRebinding.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

/// What a game pays each time it rebinds a timeline of twelve outputs by five rules before playing it.
void RebindTwelveOutputsByFiveRules(benchmark::State& state) {
    Harness harness;
    const Ref<TimelinePlayer> director = SceneObject::Create("Director")->AddComponent<TimelinePlayer>();
    Timeline timeline;
    for (int i = 0; i < 12; ++i)
        timeline.outputs.push_back({.name = fmt::format("Output{}", i), .kind = Timeline::OutputKind(i % 3)});
    std::vector<OutputRule> rules;
    // These four rules name outputs 0, 3, 6 and 9, while the fifth gives a kind and no name, so
    // both ways of stating a rule are exercised.
    for (int i = 0; i < 4; ++i)
        rules.push_back({.name = fmt::format("Output{}", i * 3), .target = SceneObject::Create("Target")});
    rules.push_back({.kind = Timeline::OutputKind::Sound, .target = SceneObject::Create("Speaker")});
    for (auto _ : state)
        benchmark::DoNotOptimize(RebindOutputs(*director, timeline, rules));
}
BENCHMARK(RebindTwelveOutputsByFiveRules)->Unit(benchmark::kMicrosecond);

}
}
